/*
 * Runs the host's entry point with the small test application.
 */
#include "tests/host/test_app.h"

int main(int argc, char** argv) {
    return host::runHost(argc, argv, testapp::make);
}
