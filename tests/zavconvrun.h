// Runs the built zavconv (its path comes from the build as ZAVCONV_PATH).
#pragma once

#include "programrun.h"

inline testing_support::ProgramRun zavconv(const std::vector<std::string>& args,
                                           const std::filesystem::path& folder) {
    return testing_support::runprogram(ZAVCONV_PATH, args, folder);
}
