// Singleton<T>: behaviour base for a component of which one object exists per app, found or made on demand.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace legion {

template <class T>
class Singleton : public engine::Behaviour {
  public:
    // The cached instance; on the first access that finds none, the first active T of the loaded
    // scenes, or else a new object "(Singleton) <T>" kept across scene loads. The per-type lock
    // guards the lookup (the program's only lock). It is re-entrant, so a T whose wake-up asks for
    // Instance gets itself instead of a deadlock. Main thread in practice.
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> guard(Lock());
        if (!_instance) _instance = FindOrCreate();
        return _instance.get();
    }

  private:
    static T* FindOrCreate() {
        std::vector<T*> found = engine::FindObjectsOfType<T>();
        if (found.size() > 1) {
            engine::Debug::LogError(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopenning the scene might fix it.");
        }
        if (!found.empty()) return found.front();
        engine::GameObject* go = engine::GameObject::Create("(Singleton) " + TypeName());
        T* made = go->AddComponent<T>();
        engine::SceneManager::DontDestroyOnLoad(go);
        return made;
    }

    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> name(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), &std::free);
        std::string full = status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
        // The game's namespace is not part of the object's name.
        return full.rfind("legion::", 0) == 0 ? full.substr(8) : full;
    }

    // Created when the type is first used.
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }

    static inline engine::Ref<T> _instance;
};

}  // namespace legion
