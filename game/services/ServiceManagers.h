#pragma once

namespace tw {
class GameObject;
}

// Adds the platform services' managers (QuillManager, AdsManger, IAPManager) to the start-up
// scene, each on its own child of `parent`; they live for the whole run. The developer keys
// (DebugServiceKeys) only when asked for.
void AddServiceManagers(tw::GameObject& parent, bool developerKeys);
