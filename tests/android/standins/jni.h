#pragma once
// Stand-in for the NDK's <jni.h>, for compiling and testing the phone-only code on a desktop:
// only the types and the calls the game makes, with the same names and signatures. JNIEnv
// dispatches through a table of function pointers, as the real one does, so a test can fill the
// table with a fake Java side. The phone build uses the NDK's own header.
#include <cstdarg>
#include <cstdint>

using jint = std::int32_t;
using jfloat = float;
using jboolean = std::uint8_t;

class _jobject {};
class _jclass : public _jobject {};
using jobject = _jobject*;
using jclass = _jclass*;

struct _jmethodID;
struct _jfieldID;
using jmethodID = _jmethodID*;
using jfieldID = _jfieldID*;

struct JNINativeInterface {
    jint (*PushLocalFrame)(struct _JNIEnv*, jint capacity);
    jobject (*PopLocalFrame)(struct _JNIEnv*, jobject result);
    jboolean (*ExceptionCheck)(struct _JNIEnv*);
    void (*ExceptionClear)(struct _JNIEnv*);
    jclass (*GetObjectClass)(struct _JNIEnv*, jobject);
    jmethodID (*GetMethodID)(struct _JNIEnv*, jclass, const char* name, const char* signature);
    jfieldID (*GetFieldID)(struct _JNIEnv*, jclass, const char* name, const char* signature);
    jobject (*CallObjectMethodV)(struct _JNIEnv*, jobject, jmethodID, va_list);
    jint (*CallIntMethodV)(struct _JNIEnv*, jobject, jmethodID, va_list);
    jfloat (*GetFloatField)(struct _JNIEnv*, jobject, jfieldID);
};

struct _JNIEnv {
    const JNINativeInterface* functions;

    jint PushLocalFrame(jint capacity) { return functions->PushLocalFrame(this, capacity); }
    jobject PopLocalFrame(jobject result) { return functions->PopLocalFrame(this, result); }
    jboolean ExceptionCheck() { return functions->ExceptionCheck(this); }
    void ExceptionClear() { functions->ExceptionClear(this); }
    jclass GetObjectClass(jobject o) { return functions->GetObjectClass(this, o); }
    jmethodID GetMethodID(jclass c, const char* name, const char* signature) {
        return functions->GetMethodID(this, c, name, signature);
    }
    jfieldID GetFieldID(jclass c, const char* name, const char* signature) {
        return functions->GetFieldID(this, c, name, signature);
    }
    jobject CallObjectMethod(jobject o, jmethodID m, ...) {
        va_list args;
        va_start(args, m);
        jobject result = functions->CallObjectMethodV(this, o, m, args);
        va_end(args);
        return result;
    }
    jint CallIntMethod(jobject o, jmethodID m, ...) {
        va_list args;
        va_start(args, m);
        jint result = functions->CallIntMethodV(this, o, m, args);
        va_end(args);
        return result;
    }
    jfloat GetFloatField(jobject o, jfieldID f) { return functions->GetFloatField(this, o, f); }
};
using JNIEnv = _JNIEnv;
