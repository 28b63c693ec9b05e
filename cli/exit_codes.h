#pragma once

/// @file
/// What pelora-mmsi's exit status means; scripts on a production line decide by it.

namespace pelora::cli {

enum ExitCode : int {
    kDone = 0,               ///< done; for set: the read-back shows the digits
    kUsage = 1,              ///< the command line is wrong
    kPortFailed = 2,         ///< the port could not be opened, or was lost
    kNoRadio = 3,            ///< the radio did not enter CP mode, or did not answer the read
    kRefused = 4,            ///< nothing written: entry checks, MID, radio set, counter
    kNotConfirmed = 5,       ///< written, but the read-back does not show the digits
    kDeclined = 6,           ///< nothing written: a question answered No, or nobody to ask
    kRecordFailed = 7,       ///< the record could not be read or written; for set: nothing written,
                             ///< or how the Set ended could not be entered in its row
    kNotExpected = 8,        ///< read --expect: the radio holds another MMSI, or none
    kCertificateFailed = 9,  ///< the certificate's file could not be written
    kImportRefused = 10,     ///< orders import: a line of the file is refused; nothing added
    kBenchProblem = 11,      ///< doctor: a check found a problem
    kReportFailed = 12,      ///< support-report: the file could not be written
    kPrintFailed = 13,       ///< a page was not printed (the Set stands), or its printer is
                             ///< not there (nothing written)
    kSameMmsiRecorded = 14,  ///< set: nothing written, the record holds a Set of the MMSI that
                             ///< confirmed or may have written it, and no person said Yes
    kOrdersToCheck = 15,     ///< orders run: no order is left to set, and some wait for a person
    kInterrupted = 130,      ///< Ctrl-C, SIGTERM, SIGHUP: the port is closed, nothing more was sent
};

}  // namespace pelora::cli
