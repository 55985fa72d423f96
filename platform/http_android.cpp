// Android's HTTP: the host's Java class, found through the JNIEnv SDL keeps for this thread.
#include <SDL.h>

#include "platform/http_jni.h"

namespace pf {

std::unique_ptr<HttpTransport> makeDefaultHttpTransport() {
    // Null without the host's class: the client then fails every request, saying why.
    return makeJavaHttpTransport(static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()));
}

}  // namespace pf
