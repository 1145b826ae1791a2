/*
 * Passes on the engine's asset folder and adds nothing to it.
 */
#include "game/data/AssetPaths.h"

#include "engine/platform/AssetFolder.h"

std::filesystem::path AssetDir() {
    return tw::AssetFolder();
}
