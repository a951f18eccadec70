// Scenes: ownership of objects, the persistent scene, and (asynchronous) scene loading.
#include "engine/core/Scene.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/EngineAccess.h"
#include "engine/core/detail/EngineImpl.h"

namespace engine {

namespace {
std::map<std::string, SceneManager::Builder, std::less<>>& Builders() {
    // Built on first use, so scenes can be registered during static initialisation of other files.
    static std::map<std::string, SceneManager::Builder, std::less<>> builders;
    return builders;
}

// Looks the name up before tearing anything down, so an unknown name leaves the active scene as it
// was. The old objects are destroyed and released before the new scene exists, and the new scene
// is already active when its builder runs.
void SwitchScene(Engine::Impl& impl, const std::string& name) {
    auto it = Builders().find(name);
    if (it == Builders().end()) {
        Debug::LogError("LoadScene: no scene named '{}'", name);
        return;
    }
    if (impl.active) {
        EngineAccess::DestroyAll(*impl.active);
        EngineAccess::Release();
    }
    impl.active = std::make_unique<Scene>(name);
    // Runs a copy, so a builder that re-registers its own name or clears the registry does not
    // destroy the function being executed.
    auto builder = it->second;
    builder(*impl.active);
}
}  // namespace

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& g : objects_) {
        // The list holds nulls where objects were released or moved to another scene.
        if (g && g->IsAlive() && !g->transform()->parent()) out.push_back(g.get());
    }
    return out;
}

// Counts live objects at every depth, children included, by walking the whole list.
int Scene::objectCount() const {
    int n = 0;
    for (auto& g : objects_) n += g && g->IsAlive() ? 1 : 0;
    return n;
}

void SceneManager::RegisterScene(std::string name, Builder builder) {
    // Registering a name again replaces its builder.
    Builders()[std::move(name)] = std::move(builder);
}

void SceneManager::ClearRegistry() {
    Builders().clear();
}

bool SceneManager::LoadScene(const std::string& name) {
    // Checked here so the caller learns of a bad name at once; SwitchScene looks it up again
    // because the registry can change before a deferred switch.
    if (!Builders().count(name)) {
        Debug::LogError("LoadScene: no scene named '{}'", name);
        return false;
    }
    auto& impl = EngineAccess::Impl();
    if (Engine::Current()->insideTick()) {
        // There is one slot, so the last request made within a tick wins.
        impl.pendingScene = name;
    } else {
        SwitchScene(impl, name);
    }
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!Builders().count(name)) {
        Debug::LogError("LoadSceneAsync: no scene named '{}'", name);
        // Marked done so that code waiting on the operation does not wait forever; progress stays
        // 0 and completed is not called.
        op->isDone = true;
        return op;
    }
    // The operation is shared with the caller, who can still set completed or hold back activation
    // after this returns.
    EngineAccess::Impl().asyncLoads.push_back({name, op});
    return op;
}

Scene* SceneManager::GetActiveScene() {
    if (!EngineAccess::HasEngine()) return nullptr;
    auto& impl = EngineAccess::Impl();
    // Creates an empty scene on demand, so null is returned only when there is no engine.
    if (!impl.active) impl.active = std::make_unique<Scene>("Untitled");
    return impl.active.get();
}

Scene* SceneManager::PersistentScene() {
    return EngineAccess::HasEngine() ? EngineAccess::Impl().persistent.get() : nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    if (obj->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects ('{}')", obj->name);
        return;
    }
    EngineAccess::MoveToScene(*obj, *EngineAccess::Impl().persistent);
}

void EngineAccess::MoveToScene(GameObject& root, Scene& target) {
    Scene* from = root.scene_;
    if (from == &target) return;
    std::vector<GameObject*> subtree{&root};
    // The list grows while it is walked, which gathers all descendants; an index stays valid when
    // push_back reallocates.
    for (size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* t : subtree[i]->transform()->children()) subtree.push_back(t->gameObject());
    }
    // Each leaves a null in its old scene's list (as a released object does), so nothing there moves.
    for (GameObject* g : subtree) {
        // The old index must be read before sceneAt_ is overwritten. The reference survives the
        // push_back because target is a different scene, as checked at the top.
        auto& slot = from->objects_[g->sceneAt_];
        g->sceneAt_ = target.objects_.size();
        target.objects_.push_back(std::move(slot));
        ++from->released_;
        g->scene_ = &target;
    }
}

void AsyncLoadProgress(Engine::Impl& impl) {
    // Loading itself is instant here; progress climbs over a few frames like a real load and then
    // holds at 0.9 until activation is allowed.
    for (auto& l : impl.asyncLoads) {
        // Three calls give 0.3, 0.6 and 0.9; min makes the last exactly 0.9f, the value
        // SceneLoadStep tests for.
        if (l.op->progress < 0.9f) l.op->progress = std::min(0.9f, l.op->progress + 0.3f);
    }
}

void SceneLoadStep(Engine::Impl& impl) {
    // Finished loads are taken out first, because builders and callbacks below may queue new ones
    // and invalidate iterators into asyncLoads.
    std::vector<AsyncLoad> done;
    for (auto it = impl.asyncLoads.begin(); it != impl.asyncLoads.end();) {
        if (it->op->progress >= 0.9f && it->op->allowSceneActivation) {
            done.push_back(*it);
            it = impl.asyncLoads.erase(it);
        } else {
            ++it;
        }
    }
    if (!impl.pendingScene.empty()) {
        // The request is taken and cleared before switching, so one made by the new scene's
        // builder is not lost.
        std::string name = std::move(impl.pendingScene);
        impl.pendingScene.clear();
        SwitchScene(impl, name);
    }
    // Runs after the pending scene, so a finished asynchronous load replaces it; with several, the
    // last queued stays active.
    for (auto& l : done) {
        SwitchScene(impl, l.scene);
        // Set before the callback, so completed sees a finished operation and the new scene in
        // place.
        l.op->progress = 1.0f;
        l.op->isDone = true;
        if (l.op->completed) l.op->completed();
    }
}

}  // namespace engine
