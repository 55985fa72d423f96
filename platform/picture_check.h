// Checks of PNG pictures off the main thread, for hosts that load many pictures by name but draw
// few: loading then reads only the header, and a picture that would not decode is still
// reported, a little later, under the name it was loaded by. The check reads the PNG's chunks
// and inflates its data with libdeflate; no image library runs off the main thread.
#pragma once

#include <string>
#include <vector>

namespace pf {

class PictureChecks {
  public:
    static PictureChecks& get();
    // Queues the check of a PNG file's bytes; a failure is reported as a bad asset named name
    // when collected.
    void queue(std::string name, std::vector<unsigned char> bytes);
    // Reports the verdicts that are in (on the calling thread); with wait, first waits until
    // every queued check is done.
    void collect(bool wait);
    // Waits for the queued checks, reports them and stops the workers (they start again when
    // something is queued).
    void stop();
    ~PictureChecks();

  private:
    PictureChecks() = default;
    struct State;
    State* state_ = nullptr;
};

}  // namespace pf
