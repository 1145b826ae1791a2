/*
 * Answers JNI calls and SDL's Android calls from one fake phone, so phone-only code can run in a
 * desktop test. The code under test gets its JNIEnv and activity from the SDL functions at the
 * end; a JNI call then goes through kFunctions to a function here, which looks names up in the
 * maps of the target JavaObject. The call log, frame counts and pending exception live on the
 * Android that current points to, so a phone must be alive whenever a JNI function runs.
 */
#include "tests/android/FakeAndroid.h"

namespace fake {
namespace {

Android* current = nullptr;
std::set<std::string> names;  // method and field ids point at these

// env is ignored, since current already names the phone. It must not be null here, so no JNI call
// may come after the phone is gone.
Android& Of(JNIEnv* env) {
    (void)env;
    return *current;
}
JavaObject* Obj(jobject o) {
    return static_cast<JavaObject*>(o);
}
const std::string& Name(const void* id) {
    return *static_cast<const std::string*>(id);
}
// A set's nodes never move, so an id handed out stays valid as more names are added, and the same
// name gives the same id.
const void* Intern(const char* name) {
    return &*names.insert(name).first;
}
// A call made with an exception pending is a fault the VM would abort on.
void Enter(JNIEnv* env, const char* what) {
    Android& a = Of(env);
    a.calls.push_back(what);
    // These three are what a caller needs to notice the exception, clear it and leave its frame.
    // Another call leaves the marker in calls, where a test can find it.
    if (a.exceptionPending && std::string(what) != "ExceptionCheck" &&
        std::string(what) != "ExceptionClear" && std::string(what) != "PopLocalFrame")
        a.calls.push_back("CALLED WITH AN EXCEPTION PENDING");
}
bool Throws(JNIEnv* env, JavaObject* o, const std::string& name) {
    if (!o->throwing.count(name)) return false;
    Of(env).exceptionPending = true;
    ++Of(env).exceptionsThrown;
    return true;
}

jint PushLocalFrame(JNIEnv* env, jint) {
    Enter(env, "PushLocalFrame");
    // A failed push leaves both counters alone, so it must not be popped: that would take
    // openFrames from 0 to -1.
    if (Of(env).framesFail) return -1;
    ++Of(env).openFrames;
    ++Of(env).framesPushed;
    return 0;
}
jobject PopLocalFrame(JNIEnv* env, jobject result) {
    Enter(env, "PopLocalFrame");
    --Of(env).openFrames;
    return result;
}
jboolean ExceptionCheck(JNIEnv* env) {
    Enter(env, "ExceptionCheck");
    return Of(env).exceptionPending ? 1 : 0;
}
void ExceptionClear(JNIEnv* env) {
    Enter(env, "ExceptionClear");
    Of(env).exceptionPending = false;
}
jclass GetObjectClass(JNIEnv* env, jobject o) {
    Enter(env, "GetObjectClass");
    return Obj(o);  // each object is its own class
}
jmethodID GetMethodID(JNIEnv* env, jclass, const char* name, const char*) {
    Enter(env, "GetMethodID");
    return static_cast<jmethodID>(const_cast<void*>(Intern(name)));
}
jfieldID GetFieldID(JNIEnv* env, jclass c, const char* name, const char*) {
    Enter(env, "GetFieldID");
    // The class is the object itself (see GetObjectClass), so its own throwing set can make the
    // field missing.
    JavaObject* o = Obj(c);
    if (Throws(env, o, name)) return nullptr;  // NoSuchFieldError
    return static_cast<jfieldID>(const_cast<void*>(Intern(name)));
}
jobject CallObjectMethodV(JNIEnv* env, jobject target, jmethodID m, va_list) {
    Enter(env, "CallObjectMethod");
    JavaObject* o = Obj(target);
    const std::string& name = Name(m);
    if (Throws(env, o, name)) return nullptr;
    auto it = o->objects.find(name);
    return it == o->objects.end() ? nullptr : it->second;
}
jint CallIntMethodV(JNIEnv* env, jobject target, jmethodID m, va_list) {
    Enter(env, "CallIntMethod");
    JavaObject* o = Obj(target);
    const std::string& name = Name(m);
    // This 0 looks like a real answer; only the pending exception tells them apart.
    if (Throws(env, o, name)) return 0;
    auto it = o->ints.find(name);
    return it == o->ints.end() ? 0 : it->second;
}
jfloat GetFloatField(JNIEnv* env, jobject target, jfieldID f) {
    Enter(env, "GetFloatField");
    auto& fields = Obj(target)->floats;
    auto it = fields.find(Name(f));
    return it == fields.end() ? 0.f : it->second;
}

// Filled by position: the order must be that of the fields in JNINativeInterface.
const JNINativeInterface kFunctions{
    PushLocalFrame, PopLocalFrame, ExceptionCheck,    ExceptionClear, GetObjectClass,
    GetMethodID,    GetFieldID,    CallObjectMethodV, CallIntMethodV, GetFloatField};

}  // namespace

Android::Android() {
    env.functions = &kFunctions;
    activity = &New();
    current = this;
}

Android::~Android() {
    // An older phone that dies after a newer one was made must not unhook the newer one.
    if (current == this) current = nullptr;
}

JavaObject& Android::New() {
    // Held by pointer, so references returned earlier survive when the vector grows.
    objects_.push_back(std::make_unique<JavaObject>());
    return *objects_.back();
}

void Android::BuildPhone(float density, int left, int right, int top, int bottom) {
    resources = &New();
    metrics = &New();
    window = &New();
    decor = &New();
    insets = &New();
    cutout = &New();
    activity->objects["getResources"] = resources;
    resources->objects["getDisplayMetrics"] = metrics;
    metrics->floats["density"] = density;
    activity->objects["getWindow"] = window;
    window->objects["getDecorView"] = decor;
    decor->objects["getRootWindowInsets"] = insets;
    insets->objects["getDisplayCutout"] = cutout;
    cutout->ints = {{"getSafeInsetLeft", left},
                    {"getSafeInsetRight", right},
                    {"getSafeInsetTop", top},
                    {"getSafeInsetBottom", bottom}};
}

Android* Current() {
    return current;
}

}  // namespace fake

// SDL's Android calls (SDL_system.h declares them for Android), answered by the fake phone: this
// program links the desktop's SDL, which has none.
extern "C" {
void* SDL_AndroidGetJNIEnv(void) {
    fake::Android* a = fake::Current();
    return a && a->hasEnv ? &a->env : nullptr;
}
void* SDL_AndroidGetActivity(void) {
    fake::Android* a = fake::Current();
    // Cast to jobject before it becomes void*, so that a caller may cast it back to jobject.
    return a ? static_cast<jobject>(a->activity) : nullptr;
}
int SDL_GetAndroidSDKVersion(void) {
    fake::Android* a = fake::Current();
    return a ? a->sdkVersion : 0;
}
const char* SDL_AndroidGetInternalStoragePath(void) {
    fake::Android* a = fake::Current();
    return a && !a->internalStorage.empty() ? a->internalStorage.c_str() : nullptr;
}
}
