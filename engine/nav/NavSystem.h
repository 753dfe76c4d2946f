#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/nav/NavGeometry.h"
#include "engine/runtime/Subsystem.h"

namespace engine {

class NavMeshData;
class NavMeshSurface;
class NavMeshAgent;
class NavMeshObstacle;

// Owns the scene's navigation mesh: loads or builds it for the enabled
// NavMeshSurface, carves obstacles and moves agents each frame.
class NavSystem : public Subsystem {
public:
    enum class Source { None, Bake, Cache, Built };

    NavSystem();
    ~NavSystem() override;
    static NavSystem* Current();  // of the current runtime, or null

    void OnStart(Runtime& rt) override;
    void OnInput(float dt) override;
    void OnStop() override;

    // The mesh, loaded or built first when the surface changed; null without a surface.
    NavMeshData* mesh();
    Source source() const { return source_; }
    static const char* SourceName(Source s);
    // Where the bake beside the scene and the cache file for a stem live.
    static std::string BakePath(const std::string& stem);
    static std::string CachePath(const std::string& stem);
    NavMeshSurface* surface() const;

    // Every enabled INavGeometrySource of the loaded scenes.
    static NavGeometry GatherGeometry();
    // Builds from the geometry now, skipping the bake and cache files.
    bool BuildFromGeometry(std::string* error = nullptr);
    // Applies obstacle changes and rebuilds touched tiles now (also done each frame).
    void UpdateObstacles(float dt);

    void AddSurface(NavMeshSurface* s);
    void RemoveSurface(NavMeshSurface* s);
    void AddAgent(NavMeshAgent* a);
    void RemoveAgent(NavMeshAgent* a);
    void AddObstacle(NavMeshObstacle* o);
    void RemoveObstacle(NavMeshObstacle* o);
    const std::vector<NavMeshObstacle*>& obstacles() const { return obstacles_; }

private:
    void Load();
    void Adopt(std::unique_ptr<NavMeshData> data, Source source);

    std::unique_ptr<NavMeshData> data_;
    Source source_ = Source::None;
    bool dirty_ = false;
    std::vector<NavMeshSurface*> surfaces_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
    Subscription sceneLoaded_;
};

}  // namespace engine
