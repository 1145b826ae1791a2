#pragma once

namespace tw {
class GameObject;
}

// Adds the platform services' managers (QuillManager, AdsManger, IAPManager) to the start-up
// scene, each on its own child of `parent`; they live for the whole run.
void AddServiceManagers(tw::GameObject& parent);
