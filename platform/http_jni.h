// The HTTP transport of Android: the host's Java class "jp/korvane/tollmere/Http", whose
// blocking get() the client's worker calls over JNI, one request at a time.
#pragma once

#include <jni.h>

#include <memory>

#include "platform/http.h"

namespace pf {

// Made on a thread the VM knows with the app's classes (the main thread): the class is found
// there, since a thread attached from native code sees only the system's classes. Null, with a
// log line, when the class or one of its members is missing.
std::unique_ptr<HttpTransport> makeJavaHttpTransport(JNIEnv* env);

}  // namespace pf
