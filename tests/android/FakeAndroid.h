#pragma once
// A fake of what the phone gives the game's Android code: SDL's activity calls
// (SDL_AndroidGetJNIEnv, SDL_AndroidGetActivity, SDL_GetAndroidSDKVersion,
// SDL_AndroidGetInternalStoragePath) and a small Java object graph behind a JNIEnv. Each Java
// object answers methods without arguments with another object or an int, or throws; it has
// float fields. The fake counts local frames and leaves an exception pending the way the VM does.
#include <jni.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fake {

class JavaObject : public _jclass {
public:
    std::map<std::string, JavaObject*> objects;  // method -> result (nullptr: returns null)
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;  // fields
    std::set<std::string> throwing;       // methods and fields that throw
};

struct Android {
    Android();
    ~Android();
    Android(const Android&) = delete;
    Android& operator=(const Android&) = delete;

    JavaObject& New();
    // activity.getResources().getDisplayMetrics().density and
    // activity.getWindow().getDecorView().getRootWindowInsets().getDisplayCutout(), all made.
    void BuildPhone(float density, int left, int right, int top, int bottom);

    JavaObject* activity = nullptr;
    JavaObject* resources = nullptr;
    JavaObject* metrics = nullptr;
    JavaObject* window = nullptr;
    JavaObject* decor = nullptr;
    JavaObject* insets = nullptr;
    JavaObject* cutout = nullptr;

    int sdkVersion = 33;
    bool hasEnv = true;
    bool framesFail = false;
    std::string internalStorage;  // empty: SDL returns null
    int openFrames = 0;
    int framesPushed = 0;
    bool exceptionPending = false;
    int exceptionsThrown = 0;
    std::vector<std::string> calls;

    JNIEnv env{};

private:
    std::vector<std::unique_ptr<JavaObject>> objects_;
};

// The one the SDL fakes answer from while it lives.
Android* Current();

}  // namespace fake
