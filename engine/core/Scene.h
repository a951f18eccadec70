// Scene: owns the objects of one loaded scene; SceneManager: named scene builders and loading.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    explicit Scene(std::string name, bool persistent = false)
        : name_(std::move(name)), persistent_(persistent) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool persistent() const { return persistent_; }
    // Live root objects (no parent) in creation order (transient: do not store).
    std::vector<GameObject*> GetRootGameObjects() const;
    int objectCount() const;

  private:
    friend class EngineAccess;
    friend class GameObject;
    std::string name_;
    bool persistent_;
    // Released objects leave nulls in place until they are a share of the list (see EngineAccess::Release).
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t released_ = 0;
};

// Progress of an asynchronous scene load. Loading runs over a few frames up to 0.9; with
// allowSceneActivation set it then switches the scene, progress becomes 1 and isDone true.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::function<void()> completed;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;
    static void RegisterScene(std::string name, Builder builder);
    // Replaces the active scene: destroys its objects (not those moved to the persistent scene) and
    // runs the new scene's builder. Inside a frame the switch happens at the end of that frame.
    static bool LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene* GetActiveScene();
    static Scene* PersistentScene();
    // Moves a root object (with its children) to the persistent scene, which survives loads.
    static void DontDestroyOnLoad(GameObject* obj);
    static void ClearRegistry();
};

}  // namespace engine
