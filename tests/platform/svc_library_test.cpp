// Libraries opened when first needed: the first name that loads wins, and a missing library or
// function leaves the table unusable with a reason.
#include <gtest/gtest.h>

#include "platform/library.h"

namespace {

TEST(Library, TheFirstNameThatLoadsIsUsedAndItsFunctionsAreBound) {
    pf::Library lib({"libnot-there-at-all.so.0", "libm.so.6"});
    auto cosine = lib.function<double (*)(double)>("cos");
    ASSERT_TRUE(lib.ok()) << lib.error();
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(Library, AMissingLibraryOrFunctionSaysWhy) {
    pf::Library none({"libnot-there-at-all.so.0"});
    auto f = none.function<void (*)()>("anything");
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(f, nullptr);
    EXPECT_NE(none.error().find("libnot-there-at-all.so.0"), std::string::npos) << none.error();

    pf::Library m({"libm.so.6"});
    f = m.function<void (*)()>("no_such_function_here");
    EXPECT_FALSE(m.ok());
    EXPECT_EQ(f, nullptr);
    EXPECT_NE(m.error().find("no_such_function_here"), std::string::npos) << m.error();
}

}  // namespace
