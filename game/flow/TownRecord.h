// TownRecord: guarded access to the town lists of the player record (kinds, slot states, elapsed times).
#pragma once

#include <string_view>

#include "game/data/SaveRecords.h"

namespace legion {

// The record's lists are indexed [town][slot]. They come from a save file or a cloud copy, so an
// index may lie outside them (a short list, a bad town number): such a read gives the empty slot's
// value and a write is refused, each with a log line (once per list and index). Grades and worker
// counts below 0 read as 0.
class TownRecord {
  public:
    // The building kind on a slot; -1 (empty) outside the lists or without a record.
    static int Kind(int town, int slot);
    static bool SetKind(int town, int slot, int kind);
    // Grade and workers, negatives read as 0; zeros outside the lists.
    static BuildingInfo Info(int town, int slot);
    // The stored state to change, or nullptr (logged) outside the lists.
    static BuildingInfo* InfoSlot(int town, int slot);
    // The stored elapsed seconds of the slot's period, or nullptr (logged) outside the lists.
    static float* TimeSlot(int town, int slot);
    // The record's highest opened town and the town shown after loading.
    static int OpenIdx();
    static int CurTown();

  private:
    static void LogOnce(std::string_view list, int town, int slot);
};

}  // namespace legion
