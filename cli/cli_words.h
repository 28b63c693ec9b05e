#pragma once

#include <QCoreApplication>

/// @file
/// The translation context of the command line's own words.

namespace pelora::cli {

/// Cli::tr() translates a text of the command line's options and help.
struct Cli {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};

}  // namespace pelora::cli
