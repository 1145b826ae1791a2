/*
 * Looks the manager up on each call, as Instance() is null before one registers and while it is
 * being destroyed, and copies the parameter name.
 */
#include "game/services/BehaviourLog.h"

#include <string>

#include "game/services/QuillManager.h"

void LogBehaviour(std::string_view event, std::string_view parameter, int64_t value) {
    if (QuillManager* quill = QuillManager::Instance())
        quill->LogBehaviour(event, {std::string(parameter), value});
}

void LogNewUser(std::string_view event, std::string_view parameter, int64_t value) {
    if (QuillManager* quill = QuillManager::Instance())
        quill->LogNewUser(event, {std::string(parameter), value});
}
