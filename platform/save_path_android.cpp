// The app's internal storage folder on Android, which SDL asks the activity for.
#include <SDL.h>

#include "platform/save_path.h"

namespace pf {

const char* androidInternalStorage() {
    return SDL_AndroidGetInternalStoragePath();
}

}  // namespace pf
