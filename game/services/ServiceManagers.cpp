/*
 * Creates one child per manager under the caller's parent, in the order QuillManager, AdsManger,
 * IAPManager, and adds DebugServiceKeys last, only when developerKeys is true; nothing is handed
 * back.
 */
#include "game/services/ServiceManagers.h"

#include "engine/core/GameObject.h"
#include "game/services/AdsManger.h"
#include "game/services/DebugServiceKeys.h"
#include "game/services/IAPManager.h"
#include "game/services/QuillManager.h"

void AddServiceManagers(tw::GameObject& parent, bool developerKeys) {
    parent.CreateChild("QuillManager").AddComponent<QuillManager>();
    parent.CreateChild("AdsManger").AddComponent<AdsManger>();
    parent.CreateChild("IAPManager").AddComponent<IAPManager>();
    if (developerKeys) parent.CreateChild("DebugServiceKeys").AddComponent<DebugServiceKeys>();
}
