// Dictionary<K,V>: hash map whose enumeration order follows slot reuse like the .NET Dictionary.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {

// Entries live in slots. Add takes the most recently freed slot (removed slots form a LIFO free
// list) or else appends a new slot; enumeration walks the slots in index order and skips free ones.
// So without removals the order is insertion order, and an entry added after removals takes the
// place of the last removed entry.
//
// Entries are std::pair<const K, V>: range-for yields `entry.first` (key) and `entry.second` (value).
// Iterators hold an index, not a pointer: removing entries while enumerating is safe (removed entries
// are skipped); entries added during an enumeration may or may not be visited.
// References returned by operator[] / TryGetValue stay valid until the next Add or insertion.
template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class Dictionary {
  public:
    using Entry = std::pair<const K, V>;

    Dictionary() = default;
    // A copy or a move is another store: both sides take new versions.
    Dictionary(const Dictionary& o) : slots_(o.slots_), index_(o.index_), freeHead_(o.freeHead_) {}
    Dictionary(Dictionary&& o) noexcept
        : slots_(std::move(o.slots_)), index_(std::move(o.index_)), freeHead_(o.freeHead_) {
        o.Clear();
    }
    Dictionary& operator=(const Dictionary& o) {
        if (this != &o) *this = Dictionary(o);  // entries hold const keys: rebuilt, not assigned
        return *this;
    }
    Dictionary& operator=(Dictionary&& o) noexcept {
        if (this != &o) {
            slots_ = std::move(o.slots_);
            index_ = std::move(o.index_);
            freeHead_ = o.freeHead_;
            version_ = NewVersion();
            o.Clear();
        }
        return *this;
    }

    // Adds a new entry; a duplicate key logs an error and changes nothing (returns false).
    bool Add(const K& key, V value) {
        if (index_.count(key)) {
            Debug::LogError("Dictionary.Add: an entry with the same key already exists");
            return false;
        }
        Insert(key, std::move(value));
        return true;
    }

    // The value for key, inserting a default-constructed value when absent.
    V& operator[](const K& key) {
        auto it = index_.find(key);
        if (it != index_.end()) return slots_[it->second].entry->second;
        return Insert(key, V{});
    }

    bool TryGetValue(const K& key, V& out) const {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        out = slots_[it->second].entry->second;
        return true;
    }

    // Pointer to the stored value or nullptr (transient: do not keep past the next Add).
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &slots_[it->second].entry->second;
    }
    const V* Find(const K& key) const { return const_cast<Dictionary*>(this)->Find(key); }

    bool ContainsKey(const K& key) const { return index_.count(key) != 0; }

    // Removes the entry; its slot becomes the first one the next Add reuses.
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        size_t slot = it->second;
        index_.erase(it);
        slots_[slot].entry.reset();
        slots_[slot].nextFree = freeHead_;
        freeHead_ = static_cast<std::ptrdiff_t>(slot);
        version_ = NewVersion();
        return true;
    }

    size_t Count() const { return index_.size(); }

    void Clear() {
        slots_.clear();
        index_.clear();
        freeHead_ = -1;
        version_ = NewVersion();
    }

    // Changes with every insertion, removal, clear, copy and move, and no two stores share one: a
    // value pointer from Find stays the value of its key while the version is unchanged.
    uint64_t Version() const { return version_; }

    // Copies of the keys / values in enumeration order.
    std::vector<K> Keys() const {
        std::vector<K> out;
        out.reserve(Count());
        for (const Entry& e : *this) out.push_back(e.first);
        return out;
    }
    std::vector<V> Values() const {
        std::vector<V> out;
        out.reserve(Count());
        for (const Entry& e : *this) out.push_back(e.second);
        return out;
    }

    template <class D, class E>
    class Iter {
      public:
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        Iter(D* dict, size_t pos) : dict_(dict), pos_(pos) { Skip(); }
        E& operator*() const { return *dict_->slots_[pos_].entry; }
        E* operator->() const { return &*dict_->slots_[pos_].entry; }
        Iter& operator++() {
            ++pos_;
            Skip();
            return *this;
        }
        bool operator==(const Iter& o) const { return pos_ == o.pos_; }

      private:
        void Skip() {
            while (pos_ < dict_->slots_.size() && !dict_->slots_[pos_].entry) ++pos_;
            if (pos_ >= dict_->slots_.size()) pos_ = SIZE_MAX;  // every end compares equal to end()
        }
        D* dict_;
        size_t pos_;
    };
    using iterator = Iter<Dictionary, Entry>;
    using const_iterator = Iter<const Dictionary, const Entry>;

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, SIZE_MAX); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, SIZE_MAX); }

  private:
    struct Slot {
        std::optional<Entry> entry;
        std::ptrdiff_t nextFree = -1;
    };

    V& Insert(const K& key, V value) {
        size_t slot;
        if (freeHead_ >= 0) {
            slot = static_cast<size_t>(freeHead_);
            freeHead_ = slots_[slot].nextFree;
        } else {
            slot = slots_.size();
            slots_.emplace_back();
        }
        slots_[slot].entry.emplace(key, std::move(value));
        slots_[slot].nextFree = -1;
        index_.emplace(key, slot);
        version_ = NewVersion();
        return slots_[slot].entry->second;
    }

    static uint64_t NewVersion() {
        static std::atomic<uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    std::vector<Slot> slots_;
    std::unordered_map<K, size_t, Hash, Eq> index_;
    std::ptrdiff_t freeHead_ = -1;
    uint64_t version_ = NewVersion();
};

}  // namespace engine
