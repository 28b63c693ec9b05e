#pragma once

/// @file
/// The objectNames of the window's controls: the names the product's documents give them, by
/// which tests, benchmarks and screen-reader scripts find them.

namespace pelora::control {

inline constexpr char kForm[] = "Form1";
inline constexpr char kBanner[] = "Image1";
inline constexpr char kMmsiGroup[] = "GroupBox11";
inline constexpr char kMmsiLabel[] = "Label111";
inline constexpr char kMmsiEdit[] = "Edit111";
/// The line under the entry box that says what the number is (kind, country of its MID).
inline constexpr char kMmsiNote[] = "Label112";
inline constexpr char kSetButton[] = "Button111";
inline constexpr char kReadButton[] = "Button113";
inline constexpr char kPortGroup[] = "GroupBox1";
inline constexpr char kPortLabel[] = "Label1";
inline constexpr char kPortCombo[] = "ComboBox1";
inline constexpr char kConnectButton[] = "Button1";

// Added with the record: the menu bar above the banner and the record's window.
inline constexpr char kMenuBar[] = "MainMenu";
inline constexpr char kShowRecordAction[] = "ShowRecordAction";
inline constexpr char kAboutAction[] = "AboutAction";
inline constexpr char kRecordWindow[] = "RecordWindow";
inline constexpr char kRecordFilter[] = "RecordFilter";
inline constexpr char kRecordTable[] = "RecordTable";
inline constexpr char kRecordProblem[] = "RecordProblem";
inline constexpr char kExportCsvButton[] = "ExportCsvButton";

}  // namespace pelora::control
