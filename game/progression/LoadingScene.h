#pragma once

// Builds "LoadingScene" into the scene being loaded: the backdrop, a tumbling ragdoll and the
// loading bar.
void BuildLoadingScene();
