// Start-up and shutdown of the platform's libraries and singletons.
#pragma once

#include <string>

namespace pf {

struct EngineOptions {
    bool silentAudio = true;
    // Virtual-clock hosts: each frame waits for the HTTP answers and picture decodes in flight.
    bool waitForHttp = false;
    // Hosts that draw every frame on a renderer that keeps the pictures (a window, a phone): the
    // pixels of texts, given up once uploaded, are mapped on their own rather than leave holes
    // in the heap. Hosts that draw only for shots keep theirs and spare the mapping calls.
    bool dropsUploadedPixels = false;
};

// Initialises SDL's image and font libraries and the HTTP client, and has audio open at its
// first use. Safe to call twice.
bool engineInit(const EngineOptions& options);
// Ends scenes, clears caches and observers, forgets the asset search path, strict mode and the
// failures recorded, stops the HTTP worker, closes audio and the store.
void engineShutdown();

}  // namespace pf
