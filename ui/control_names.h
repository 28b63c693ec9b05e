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
inline constexpr char kCheckupAction[] = "CheckupAction";
inline constexpr char kSupportReportAction[] = "SupportReportAction";
/// The box of the check-up: "Checking…" at once, its lines when the checks are done.
inline constexpr char kCheckupBox[] = "CheckupBox";
/// The box that says the support report is being written, closed once it is.
inline constexpr char kSupportReportBox[] = "SupportReportBox";
inline constexpr char kRecordWindow[] = "RecordWindow";
inline constexpr char kRecordFilter[] = "RecordFilter";
inline constexpr char kRecordTable[] = "RecordTable";
inline constexpr char kRecordProblem[] = "RecordProblem";
inline constexpr char kExportCsvButton[] = "ExportCsvButton";

// Added with the job of a Set: the menu item that asks for it, and its dialog.
inline constexpr char kAskForJobAction[] = "AskForJobAction";
inline constexpr char kJobDialog[] = "JobDialog";
inline constexpr char kMmsiAgainEdit[] = "MmsiAgainEdit";
inline constexpr char kRetypeProblem[] = "RetypeProblem";
inline constexpr char kVesselEdit[] = "VesselEdit";
inline constexpr char kCallSignEdit[] = "CallSignEdit";
inline constexpr char kLicenceEdit[] = "LicenceEdit";
inline constexpr char kRadioModelEdit[] = "RadioModelEdit";
inline constexpr char kRadioSerialEdit[] = "RadioSerialEdit";
inline constexpr char kTechnicianEdit[] = "TechnicianEdit";
inline constexpr char kNoteEdit[] = "NoteEdit";

// Added with the certificate of a confirmed Set: the menu item for the last Set of this run,
// and the record view's buttons for the selected row.
inline constexpr char kCertificateOfLastSetAction[] = "CertificateOfLastSetAction";
inline constexpr char kCertificateButton[] = "CertificateButton";
inline constexpr char kLabelButton[] = "LabelButton";
inline constexpr char kPrintCertificateButton[] = "PrintCertificateButton";
inline constexpr char kPrintLabelButton[] = "PrintLabelButton";
inline constexpr char kLabelPrinterAction[] = "LabelPrinterAction";
inline constexpr char kCertificatePrinterAction[] = "CertificatePrinterAction";

// Added with the work orders: the menu items, the window that works through them, and the box
// that lists the problems of an order file.
inline constexpr char kImportOrdersAction[] = "ImportOrdersAction";
inline constexpr char kWorkOrdersAction[] = "WorkOrdersAction";
inline constexpr char kOrdersWindow[] = "OrdersWindow";
inline constexpr char kOrderTable[] = "OrderTable";
inline constexpr char kOrderProgress[] = "OrderProgress";
inline constexpr char kOrderPort[] = "OrderPort";
inline constexpr char kOrderStatus[] = "OrderStatus";
inline constexpr char kOrderMmsi[] = "OrderMmsi";
inline constexpr char kOrderVessel[] = "OrderVessel";
inline constexpr char kOrderCallSign[] = "OrderCallSign";
inline constexpr char kOrderOutcome[] = "OrderOutcome";
inline constexpr char kStartButton[] = "StartButton";
inline constexpr char kStopButton[] = "StopButton";
inline constexpr char kPrintEachLabel[] = "PrintEachLabel";
inline constexpr char kPrintEachCertificate[] = "PrintEachCertificate";
inline constexpr char kImportProblems[] = "ImportProblems";
inline constexpr char kImportProblemList[] = "ImportProblemList";

// Added with the orders that wait for a person: the buttons for the order selected.
inline constexpr char kReopenOrderButton[] = "ReopenOrderButton";
inline constexpr char kCancelOrderButton[] = "CancelOrderButton";

}  // namespace pelora::control
