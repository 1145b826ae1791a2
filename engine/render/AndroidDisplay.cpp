#include "engine/render/AndroidDisplay.h"

#ifdef __ANDROID__
#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

namespace tw {
namespace {

// Local references made while it lives are freed with it (PushLocalFrame / PopLocalFrame), so
// reading the display on every turn of the phone leaks none.
class JniFrame {
public:
    explicit JniFrame(JNIEnv* env) : env_(env), ok_(env && env->PushLocalFrame(16) == 0) {}
    ~JniFrame() {
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    JniFrame(const JniFrame&) = delete;
    JniFrame& operator=(const JniFrame&) = delete;

    bool ok() const { return ok_; }
    JNIEnv* env() const { return env_; }
    // True when the last call threw; the exception is cleared, as a read that fails reports
    // nothing rather than ending the game.
    bool Threw() {
        if (!env_->ExceptionCheck()) return false;
        env_->ExceptionClear();
        return true;
    }

    // `target.method()` for a method without arguments; null when anything on the way is.
    jobject Object(jobject target, const char* method, const char* signature) {
        jmethodID id = Method(target, method, signature);
        if (!id) return nullptr;
        jobject result = env_->CallObjectMethod(target, id);
        return Threw() ? nullptr : result;
    }
    int Int(jobject target, const char* method) {
        jmethodID id = Method(target, method, "()I");
        if (!id) return 0;
        const jint value = env_->CallIntMethod(target, id);
        return Threw() ? 0 : static_cast<int>(value);
    }
    float FloatField(jobject target, const char* field) {
        if (!target) return 0;
        jclass cls = env_->GetObjectClass(target);
        jfieldID id = cls ? env_->GetFieldID(cls, field, "F") : nullptr;
        if (Threw() || !id) return 0;
        return env_->GetFloatField(target, id);
    }

private:
    jmethodID Method(jobject target, const char* method, const char* signature) {
        if (!target) return nullptr;
        jclass cls = env_->GetObjectClass(target);
        jmethodID id = cls ? env_->GetMethodID(cls, method, signature) : nullptr;
        return Threw() ? nullptr : id;
    }

    JNIEnv* env_;
    bool ok_;
};

// Read on the game's thread, which SDL has attached to the VM. The calls only read what the view
// already holds; the render system asks again for a moment after a turn of the phone, because
// the new insets reach the view a few frames after SDL reports the new orientation.
class AndroidDisplay final : public DisplaySource {
public:
    DisplayReport Read() override {
        DisplayReport report;
        JniFrame jni(static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()));
        if (!jni.ok()) return report;
        // A local reference, freed with the frame.
        jobject activity = static_cast<jobject>(SDL_AndroidGetActivity());
        if (!activity) return report;
        report.density = Density(jni, activity);
        report.insets = Insets(jni, activity);
        return report;
    }

private:
    static float Density(JniFrame& jni, jobject activity) {
        jobject resources =
            jni.Object(activity, "getResources", "()Landroid/content/res/Resources;");
        jobject metrics =
            jni.Object(resources, "getDisplayMetrics", "()Landroid/util/DisplayMetrics;");
        if (const float d = jni.FloatField(metrics, "density"); d > 0) return d;
        // SDL's own figure: Android counts 160 dots per inch to the dp.
        float ddpi = 0;
        if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi / 160.f;
        return 1;
    }

    static ScreenInsets Insets(JniFrame& jni, jobject activity) {
        // Cut-outs are reported from Android 9 (API 28); older phones have none to report.
        if (SDL_GetAndroidSDKVersion() < 28) return {};
        jobject window = jni.Object(activity, "getWindow", "()Landroid/view/Window;");
        jobject decor = jni.Object(window, "getDecorView", "()Landroid/view/View;");
        jobject insets = jni.Object(decor, "getRootWindowInsets", "()Landroid/view/WindowInsets;");
        // Null before the view is attached, and on a screen without a cut-out.
        jobject cutout = jni.Object(insets, "getDisplayCutout", "()Landroid/view/DisplayCutout;");
        if (!cutout) return {};
        return {static_cast<float>(jni.Int(cutout, "getSafeInsetLeft")),
                static_cast<float>(jni.Int(cutout, "getSafeInsetRight")),
                static_cast<float>(jni.Int(cutout, "getSafeInsetTop")),
                static_cast<float>(jni.Int(cutout, "getSafeInsetBottom"))};
    }
};

}  // namespace

std::unique_ptr<DisplaySource> MakeAndroidDisplay() {
    return std::make_unique<AndroidDisplay>();
}

}  // namespace tw
#endif
