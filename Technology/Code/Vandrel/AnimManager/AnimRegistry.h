// The process-wide registry of live controllers and list controllers, advanced once a frame,
// and the folder of the model being loaded.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/AnimManager/Controller.h"
#include "Technology/Code/Vandrel/AnimManager/ListController.h"

#include <string>
#include <vector>

// Made on first use, after the key pools, so that it is destroyed before them. Main thread only.
class AnimRegistry {
public:
    static AnimRegistry& Instance();

    // Each takes a reference; members stay in address order.
    void AddController(AnimSystem::Controller* controller);
    void AddListController(AnimSystem::ListController* listController);
    // Release the registry's reference; nothing for a member it does not hold.
    void RemoveController(AnimSystem::Controller* controller);
    void RemoveListController(AnimSystem::ListController* listController);
    // Every list controller, then every controller, in address order.
    void Update(float dt);

    const std::vector<Vandrel::RefPtr<AnimSystem::Controller>>& GetControllers() const { return myControllers; }
    const std::vector<Vandrel::RefPtr<AnimSystem::ListController>>& GetListControllers() const
    {
        return myListControllers;
    }

    // Set by the game before it loads a model.
    std::string myDirectory;

private:
    AnimRegistry() = default;
    ~AnimRegistry();

    std::vector<Vandrel::RefPtr<AnimSystem::ListController>> myListControllers;
    std::vector<Vandrel::RefPtr<AnimSystem::Controller>> myControllers;
};
