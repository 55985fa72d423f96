// Start-up and shutdown of the platform's libraries and singletons.
#pragma once

#include <string>

namespace pf {

struct EngineOptions {
    bool silentAudio = true;
    // Virtual-clock hosts: each frame waits for the HTTP answers and picture decodes in flight.
    bool waitForHttp = false;
};

// Initialises SDL's image and font libraries and the HTTP client, and has audio open at its
// first use. Safe to call twice.
bool engineInit(const EngineOptions& options);
// Ends scenes, clears caches and observers, forgets the asset search path, strict mode and the
// failures recorded, stops the HTTP worker, closes audio and the store.
void engineShutdown();

}  // namespace pf
