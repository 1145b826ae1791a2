#pragma once
#include <string>
#include <typeinfo>

// Readable name of a type ("DataGameManager", not the compiler's mangled form); names the scene
// objects that singletons make for themselves.
std::string TypeName(const std::type_info& type);
