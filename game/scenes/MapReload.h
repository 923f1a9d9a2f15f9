#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

// Plays a map as its maker edits it: when the map file is saved again (seen through the
// engine's FileWatch), the scene restarts from the map as saved. A save that breaks the map
// keeps the mission running and shows its errors over it until a good save comes.
class MapReload final : public engine::Component {
public:
    // The map file the scene was built from.
    std::string path;

    // The errors of the last save, empty while the map is sound.
    const std::vector<std::string>& errors() const { return errors_; }

    void onLoad() override;
    void onFrame() override;

private:
    void showErrors();

    uint64_t seen_ = 0;
    std::vector<std::string> errors_;
    engine::ObjectRef panel_;
};
