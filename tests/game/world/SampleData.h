// The sample game for the start-up tests: written once by its builder into
// a folder of the test program's own, then copied for each case with one
// archive entry or one file left out.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace world_test {

// The folder the builder wrote (made on the first call).
const std::filesystem::path& SampleFolder();
// The names of the sample archive's entries, in archive order.
std::vector<std::string> SampleEntries();
// The bytes of one entry of the sample archive (empty when there is none).
std::string SampleEntry(const std::string& name);
// A copy of the sample into folder, without the archive entry or the file
// beside the archive named leaveOut (an empty name keeps them all), or with
// that entry's bytes replaced when replacement is given.
void CopySample(const std::filesystem::path& folder, const std::string& leaveOut,
                const std::string* replacement = nullptr);

}  // namespace world_test
