// Hooks: the callbacks a component leaves for other code, listed by name, and the rule they follow.
#pragma once

// The rule for hooks. A hook is one of two kinds:
// - An upward notification: a manager telling a panel or screen that something changed, so that the
//   manager need not know the panel (MeterManager -> PanelMeter, LegionManager -> the roster panel).
//   These stay.
// - A placeholder for a feature that has not landed yet, named after the call it stands for
//   ("BossModeManager::curStage"). When that feature's manager lands, its placeholder hooks give way
//   to direct calls to the manager, and the feature leaves the list of waiting hooks in
//   tests/scenario/content/scenes/SceneHooksTest.cpp.
// An unset hook is skipped where it is called. That test builds the shipped game scene and fails on
// every hook the scene leaves unset that is not on the waiting list, and on a listed one that is set.
//
// A component with hooks keeps them in one struct that ends with LEGION_HOOKS(member, ...), naming
// every member, and derives from engine::HookOwner:
//
//     struct Hooks {
//         std::function<void()> closeSelectPanel;  // PanelSelect::Close
//         LEGION_HOOKS(closeSelectPanel)
//     };
//     Hooks hooks;
//     void ForEachHook(const engine::HookVisitor& visit) const override { hooks.ForEach(visit); }

#include <functional>

namespace engine {

// Called once per hook: its member name and whether it is set.
using HookVisitor = std::function<void(const char* name, bool set)>;

// A component that lists its hooks (for the scene check).
class HookOwner {
  public:
    virtual void ForEachHook(const HookVisitor& visit) const = 0;

  protected:
    ~HookOwner() = default;
};

}  // namespace engine

// LEGION_HOOKS(a, b, ...) gives a hooks struct kHookCount and ForEach(visit), and fails to compile
// when the struct holds more than the members it names.
#define LEGION_HOOKS(...)                                                                     \
    static constexpr int kHookCount = 0 LEGION_HOOKS_FOR_EACH(LEGION_HOOKS_ONE, __VA_ARGS__); \
    void ForEach(const ::engine::HookVisitor& visit) const {                                  \
        static_assert(sizeof(*this) == kHookCount * sizeof(std::function<void()>),            \
                      "LEGION_HOOKS must name every member of its hooks struct");             \
        LEGION_HOOKS_FOR_EACH(LEGION_HOOKS_VISIT, __VA_ARGS__)                                \
    }

// Implementation: a preprocessor loop over the names (up to 64).
#define LEGION_HOOKS_ONE(name) +1
#define LEGION_HOOKS_VISIT(name) visit(#name, static_cast<bool>(name));
#define LEGION_HOOKS_PARENS ()
#define LEGION_HOOKS_EXPAND(...) \
    LEGION_HOOKS_EXPAND2(LEGION_HOOKS_EXPAND2(LEGION_HOOKS_EXPAND2(LEGION_HOOKS_EXPAND2(__VA_ARGS__))))
#define LEGION_HOOKS_EXPAND2(...) \
    LEGION_HOOKS_EXPAND1(LEGION_HOOKS_EXPAND1(LEGION_HOOKS_EXPAND1(LEGION_HOOKS_EXPAND1(__VA_ARGS__))))
#define LEGION_HOOKS_EXPAND1(...) \
    LEGION_HOOKS_EXPAND0(LEGION_HOOKS_EXPAND0(LEGION_HOOKS_EXPAND0(LEGION_HOOKS_EXPAND0(__VA_ARGS__))))
#define LEGION_HOOKS_EXPAND0(...) __VA_ARGS__
#define LEGION_HOOKS_FOR_EACH(macro, ...) \
    __VA_OPT__(LEGION_HOOKS_EXPAND(LEGION_HOOKS_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define LEGION_HOOKS_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(LEGION_HOOKS_FOR_EACH_AGAIN LEGION_HOOKS_PARENS(macro, __VA_ARGS__))
#define LEGION_HOOKS_FOR_EACH_AGAIN() LEGION_HOOKS_FOR_EACH_STEP
