#pragma once

#include <QString>

// The replaceable captions and button texts. Each is looked up by section and key in
// COM_LANGUAGE.ini in the current directory, with the compiled-in English default below.
struct InterfaceText {
    const char* section;
    const char* key;
    const char* defaultText;
};

namespace Texts {

// Section ComSetting: the port parameter dialog and the COM setting page.
inline constexpr InterfaceText kComPort{"ComSetting", "ComPort", "ComPort"};
inline constexpr InterfaceText kBaud{"ComSetting", "Baud", "Baud"};
inline constexpr InterfaceText kCharacter{"ComSetting", "Character", "Character"};
inline constexpr InterfaceText kStopBit{"ComSetting", "StopBit", "StopBit"};
inline constexpr InterfaceText kParity{"ComSetting", "Parity", "Parity"};
inline constexpr InterfaceText kProtocol{"ComSetting", "Protocol", "Protocol"};
inline constexpr InterfaceText kComSetting{"ComSetting", "ComSetting", "Com setting"};
inline constexpr InterfaceText kComTest{"ComSetting", "ComTest", "ComTest"};
inline constexpr InterfaceText kDiagnose{"ComSetting", "Diagnose", "Diagnose..."};
inline constexpr InterfaceText kDetectedPorts{"ComSetting", "DetectedPorts", "Detected ports"};

// Section OtherSetting: the COM setting page only.
inline constexpr InterfaceText kDefaultSavePath{"OtherSetting", "DefaultSavePath",
                                                "Default save path"};
inline constexpr InterfaceText kOtherBrowse{"OtherSetting", "Browse", "Browse..."};
inline constexpr InterfaceText kCoordinateSystem{"OtherSetting", "CoordinateSystem",
                                                 "Coordinate system"};
inline constexpr InterfaceText kChooseSystem{"OtherSetting", "Choose", "Choose..."};

// Section DownLoad: the data page.
inline constexpr InterfaceText kPageDownload{"DownLoad", "Download", "Download"};
inline constexpr InterfaceText kPageUpload{"DownLoad", "Upload", "Upload"};
inline constexpr InterfaceText kPageClear{"DownLoad", "Clear", "Clear"};
inline constexpr InterfaceText kPageClose{"DownLoad", "Close", "Close"};
inline constexpr InterfaceText kPageSave{"DownLoad", "Save", "Save"};
inline constexpr InterfaceText kPageOpen{"DownLoad", "Open", "Open"};
inline constexpr InterfaceText kPageCom{"DownLoad", "Com", "Data from Com"};
inline constexpr InterfaceText kPageFile{"DownLoad", "File", "Data from disk"};

// Section DataType: the Output and Input data type dialogs.
inline constexpr InterfaceText kOutputTitle{"DataType", "OutputTitle", "Export NEZ data"};
inline constexpr InterfaceText kSimple{"DataType", "Simple", "Separator"};
inline constexpr InterfaceText kDataTypeBrowse{"DataType", "Browse", "Browse"};
inline constexpr InterfaceText kSavepath{"DataType", "Savepath", "Save as"};
inline constexpr InterfaceText kObjectformat{"DataType", "Objectformat", "Object file format"};
inline constexpr InterfaceText kInputTitle{"DataType", "InputTitle", "Import NEZ data"};
inline constexpr InterfaceText kImportfile{"DataType", "Importfile", "Select source file"};
inline constexpr InterfaceText kImportformat{"DataType", "Importformat", "Source data format"};

// Section Mark: the two tab captions of the main view.
inline constexpr InterfaceText kMark1{"Mark", "Mark1", "930/940"};
inline constexpr InterfaceText kMark2{"Mark", "Mark2", "setting"};
// The Plan tab, after the two of the main view.
inline constexpr InterfaceText kMark3{"Mark", "Mark3", "Plan"};

// Section DownloadComset: the Download dialog.
inline constexpr InterfaceText kDownloadTitle{"DownloadComset", "Title", "Receive"};
inline constexpr InterfaceText kDownloadNote{"DownloadComset", "Note",
                                             "Press OK,then prepare instrument and send."};
inline constexpr InterfaceText kDownloadComset{"DownloadComset", "Comset", "Com setting"};
inline constexpr InterfaceText kDownloadBrowse{"DownloadComset", "Browse", "Browse..."};
inline constexpr InterfaceText kDownloadDefault{"DownloadComset", "Default", "Default"};
inline constexpr InterfaceText kDownloadRset{"DownloadComset", "Rset", "Rset"};
inline constexpr InterfaceText kDownloadFile{"DownloadComset", "File", "Default save path"};

// Section UploadComset: the Upload dialog.
inline constexpr InterfaceText kUploadTitle{"UploadComset", "Title", "Sending"};
inline constexpr InterfaceText kUploadNote{"UploadComset", "Note", "Start sending now."};
inline constexpr InterfaceText kUploadComset{"UploadComset", "Comset", "Com setting"};
inline constexpr InterfaceText kUploadBrowse{"UploadComset", "Browse", "Browse..."};
inline constexpr InterfaceText kUploadRset{"UploadComset", "Rset", "Rset"};
inline constexpr InterfaceText kUploadEdit{"UploadComset", "Edit", "Edit"};
inline constexpr InterfaceText kUploadSelectfile{"UploadComset", "Selectfile",
                                                 "Select data source"};

// Section Menu: the main window's menus and the data page's file commands.
inline constexpr InterfaceText kMenuFile{"Menu", "File", "File(&F)"};
inline constexpr InterfaceText kMenuOpen{"Menu", "Open", "&Open..."};
inline constexpr InterfaceText kMenuSave{"Menu", "Save", "&Save"};
inline constexpr InterfaceText kMenuSaveAs{"Menu", "SaveAs", "Save &As..."};
inline constexpr InterfaceText kMenuRecentFiles{"Menu", "RecentFiles", "Recent &files"};
inline constexpr InterfaceText kMenuCoorExport{"Menu", "CoorExport", "Coor &Export..."};
inline constexpr InterfaceText kMenuDaExport{"Menu", "DaExport", "D&&A Export..."};
inline constexpr InterfaceText kMenuAngleExport{"Menu", "AngleExport", "Angle Export..."};
inline constexpr InterfaceText kMenuExit{"Menu", "Exit", "Exit(&X)"};
inline constexpr InterfaceText kMenuTool{"Menu", "Tool", "Tool(&T)"};
inline constexpr InterfaceText kMenuNotepad{"Menu", "Notepad", "Notepad"};
inline constexpr InterfaceText kMenuCalc{"Menu", "Calc", "Calc"};
inline constexpr InterfaceText kMenuCodes{"Menu", "Codes", "Codes..."};
inline constexpr InterfaceText kMenuHelp{"Menu", "Help", "Help(&H)"};
inline constexpr InterfaceText kMenuAbout{"Menu", "About", "About(&A)..."};

// Section Plan: the Plan tab's controls and its right-click menu.
inline constexpr InterfaceText kPlanFit{"Plan", "Fit", "Fit"};
inline constexpr InterfaceText kPlanStationLines{"Plan", "StationLines", "Station lines"};
inline constexpr InterfaceText kPlanLabels{"Plan", "Labels", "Labels"};
inline constexpr InterfaceText kPlanCodes{"Plan", "Codes", "Codes"};
inline constexpr InterfaceText kPlanSavePicture{"Plan", "SavePicture", "Save picture..."};

// Section Checks: the Checks panel.
inline constexpr InterfaceText kChecksTitle{"Checks", "Title", "Checks"};
inline constexpr InterfaceText kChecksHorizontal{"Checks", "Horizontal", "Tolerance: horizontal"};
inline constexpr InterfaceText kChecksHeight{"Checks", "Height", "height"};
inline constexpr InterfaceText kChecksLongest{"Checks", "LongestDistance", "Longest distance"};
inline constexpr InterfaceText kChecksHeights{"Checks", "Heights", "Heights"};
inline constexpr InterfaceText kChecksTo{"Checks", "To", "to"};
inline constexpr InterfaceText kChecksSave{"Checks", "SaveReport", "Save checks report..."};
inline constexpr InterfaceText kChecksSeverity{"Checks", "Severity", "Severity"};
inline constexpr InterfaceText kChecksRows{"Checks", "Rows", "Rows"};
inline constexpr InterfaceText kChecksFinding{"Checks", "Finding", "Finding"};

// Section Menu, continued: the grid's undo and redo, its right-click menu and an empty recent
// list. An undo step's name follows the verb ("Undo Paste").
inline constexpr InterfaceText kMenuUndo{"Menu", "Undo", "&Undo"};
inline constexpr InterfaceText kMenuRedo{"Menu", "Redo", "&Redo"};
inline constexpr InterfaceText kStepTyping{"Menu", "StepTyping", "Typing"};
inline constexpr InterfaceText kStepPaste{"Menu", "StepPaste", "Paste"};
inline constexpr InterfaceText kStepDelete{"Menu", "StepDelete", "Delete"};
inline constexpr InterfaceText kStepImport{"Menu", "StepImport", "Import"};
inline constexpr InterfaceText kPopupCoorExport{"Menu", "PopupCoorExport", "Coor &Export"};
inline constexpr InterfaceText kPopupDaExport{"Menu", "PopupDaExport", "D&&A Export"};
inline constexpr InterfaceText kPopupAngleExport{"Menu", "PopupAngleExport", "Angle Export"};
inline constexpr InterfaceText kPopupCoorImport{"Menu", "PopupCoorImport", "Coor &Import"};
inline constexpr InterfaceText kRecentNone{"Menu", "RecentNone", "(none)"};

// Section Status: the status bar and what the window says after writing a file.
inline constexpr InterfaceText kStatusOpenFolder{"Status", "OpenFolder", "Open folder"};
inline constexpr InterfaceText kStatusNoProgram{"Status", "NoProgram",
                                                "No program is set up to open this type of file."};
inline constexpr InterfaceText kStatusNoFolderProgram{"Status", "NoFolderProgram",
                                                      "No program is set up to open folders: %1"};
inline constexpr InterfaceText kStatusPointsWritten{"Status", "PointsWritten",
                                                    "%1 points written to %2"};
inline constexpr InterfaceText kStatusOneCheckError{"Status", "OneCheckError",
                                                    "1 check error outstanding (see Checks)"};
inline constexpr InterfaceText kStatusCheckErrors{"Status", "CheckErrors",
                                                  "%1 check errors outstanding (see Checks)"};
inline constexpr InterfaceText kStatusLinesWritten{"Status", "LinesWritten",
                                                   "%1 lines written to %2"};
inline constexpr InterfaceText kStatusChecksReport{"Status", "ChecksReport",
                                                   "Checks report written to %1"};
inline constexpr InterfaceText kStatusPlanPicture{"Status", "PlanPicture",
                                                  "Plan picture written to %1"};
inline constexpr InterfaceText kStatusChecksPassed{"Status", "ChecksPassed", "All checks passed"};
inline constexpr InterfaceText kStatusOneCheck{"Status", "OneCheck", "1 check needs a look"};
inline constexpr InterfaceText kStatusChecks{"Status", "Checks", "%1 checks need a look"};

// Section Hint: what an empty grid, an empty plan and an empty port list say to do. The grid's
// hint is three paragraphs, one key each (a value holds one line).
inline constexpr InterfaceText kHintNoRecords{"Hint", "NoRecords", "No records yet."};
inline constexpr InterfaceText kHintDownload{
    "Hint", "Download",
    "To download: connect the instrument, choose its port on the setting tab, press Download, "
    "then make the instrument send."};
inline constexpr InterfaceText kHintOpen{"Hint", "Open",
                                         "Or Open a grid file or a raw download (Ctrl+O)."};
inline constexpr InterfaceText kHintEmptyPlan{
    "Hint", "EmptyPlan",
    "Nothing to draw yet: the grid holds no points. Download, Open a file or import coordinates."};
inline constexpr InterfaceText kHintNoPort{
    "Hint", "NoPort",
    "No serial port is present. Plug in the instrument's cable (or its USB serial adapter): the "
    "port appears in this list by itself."};

// Section Tip: tool tips.
inline constexpr InterfaceText kTipFit{"Tip", "Fit", "Show every point (Home)"};
inline constexpr InterfaceText kTipCodes{
    "Tip", "Codes", "Points in their codes' symbols and colours, with the line work"};
inline constexpr InterfaceText kTipPoint{"Tip", "Point", "Point"};
inline constexpr InterfaceText kTipCode{"Tip", "Code", "Code"};
inline constexpr InterfaceText kTipLayer{"Tip", "Layer", "Layer"};
inline constexpr InterfaceText kTipColour{"Tip", "Colour", "Colour %1: %2"};
inline constexpr InterfaceText kTipPortChosen{"Tip", "PortChosen",
                                              "COM%1: %2 (chosen, stored with OK)"};
inline constexpr InterfaceText kTipPortPresent{"Tip", "PortPresent", "%1, present now"};
inline constexpr InterfaceText kTipPortPresentAs{"Tip", "PortPresentAs", "%1, present now as %2"};

// Section CoordinateSystem: the coordinate system chooser.
inline constexpr InterfaceText kSystemTitle{"CoordinateSystem", "Title", "Coordinate system"};
inline constexpr InterfaceText kSystemNote{
    "CoordinateSystem", "Note",
    "X and Y are metres north and east: choose the projected system they are in, or the local "
    "grid of the site."};
inline constexpr InterfaceText kSystemSearch{
    "CoordinateSystem", "Search", "Search code, name or area (e.g. 32633, UTM 33N, Switzerland)"};
inline constexpr InterfaceText kSystemCode{"CoordinateSystem", "Code", "Code"};
inline constexpr InterfaceText kSystemName{"CoordinateSystem", "Name", "Name"};
inline constexpr InterfaceText kSystemArea{"CoordinateSystem", "Area", "Area of use"};
inline constexpr InterfaceText kSystemLocal{"CoordinateSystem", "Local",
                                            "Local grid (no coordinate system)"};
inline constexpr InterfaceText kSystemLocalArea{"CoordinateSystem", "LocalArea",
                                                "The site's own grid"};
inline constexpr InterfaceText kSystemOk{"CoordinateSystem", "OK", "OK"};
inline constexpr InterfaceText kSystemCancel{"CoordinateSystem", "Cancel", "Cancel"};

// Section Diagnose: the diagnosis dialog.
inline constexpr InterfaceText kDiagnoseTitle{"Diagnose", "Title", "Diagnose"};
inline constexpr InterfaceText kDiagnoseLink{"Diagnose", "Link", "The link through %1:"};
inline constexpr InterfaceText kDiagnoseLinkAs{"Diagnose", "LinkAs", "The link through %1 (%2):"};
inline constexpr InterfaceText kDiagnoseFix{"Diagnose", "Fix", "Fix:"};
inline constexpr InterfaceText kDiagnoseBundle{
    "Diagnose", "Bundle", "A support bundle holds these files, and nothing else:"};
inline constexpr InterfaceText kDiagnoseAgain{"Diagnose", "Again", "&Diagnose again"};
inline constexpr InterfaceText kDiagnoseSave{"Diagnose", "Save", "&Save support bundle..."};
inline constexpr InterfaceText kDiagnoseClose{"Diagnose", "Close", "Close"};
inline constexpr InterfaceText kDiagnoseFilter{"Diagnose", "Filter", "Support bundle"};
inline constexpr InterfaceText kDiagnoseSaved{"Diagnose", "Saved", "Support bundle saved:"};
// A finding's level, in the order ok, note, problem.
inline constexpr InterfaceText kDiagnoseLevels[] = {
    {"Diagnose", "Ok", "ok"}, {"Diagnose", "Note", "note"}, {"Diagnose", "Problem", "problem"}};

// Section Codes: the code table dialog.
inline constexpr InterfaceText kCodesTitle{"Codes", "Title", "Codes"};
inline constexpr InterfaceText kCodesDefaultInUse{"Codes", "DefaultInUse",
                                                  "Table in use: the default table"};
inline constexpr InterfaceText kCodesInUse{"Codes", "InUse", "Table in use: %1"};
inline constexpr InterfaceText kCodesWords{"Codes", "Words", "Words after a code"};
inline constexpr InterfaceText kCodesStart{"Codes", "Start", "Start a line:"};
inline constexpr InterfaceText kCodesEnd{"Codes", "End", "End it:"};
inline constexpr InterfaceText kCodesClose{"Codes", "Close", "Close it:"};
inline constexpr InterfaceText kCodesCode{"Codes", "Code", "Code"};
inline constexpr InterfaceText kCodesLayer{"Codes", "Layer", "Layer"};
inline constexpr InterfaceText kCodesColour{"Codes", "Colour", "Colour"};
inline constexpr InterfaceText kCodesSymbol{"Codes", "Symbol", "Symbol"};
inline constexpr InterfaceText kCodesLine{"Codes", "Line", "Line"};
inline constexpr InterfaceText kCodesAdd{"Codes", "Add", "Add"};
inline constexpr InterfaceText kCodesRemove{"Codes", "Remove", "Remove"};
inline constexpr InterfaceText kCodesDefault{"Codes", "Default", "Default table"};
inline constexpr InterfaceText kCodesOk{"Codes", "OK", "OK"};
inline constexpr InterfaceText kCodesCancel{"Codes", "Cancel", "Cancel"};
inline constexpr InterfaceText kCodesRow{"Codes", "Row", "Row %1: %2"};
// The symbols and line kinds in the table's order; the file keeps its own English words.
inline constexpr InterfaceText kCodesSymbols[] = {{"Codes", "Circle", "circle"},
                                                  {"Codes", "Cross", "cross"},
                                                  {"Codes", "Square", "square"},
                                                  {"Codes", "Triangle", "triangle"},
                                                  {"Codes", "Dot", "dot"}};
inline constexpr InterfaceText kCodesLines[] = {
    {"Codes", "NoLine", "none"}, {"Codes", "OpenLine", "open"}, {"Codes", "ClosedLine", "closed"}};

// Section Checks, continued: the panel's summary line and its severity column.
inline constexpr InterfaceText kChecksNoPoints{"Checks", "NoPoints", "No points to check"};
inline constexpr InterfaceText kChecksSummary{"Checks", "Summary",
                                              "%1: %2 errors, %3 warnings, %4 notes"};

// The severity column, in the order error, warning, note.
inline constexpr InterfaceText kChecksSeverities[] = {
    {"Checks", "Error", "error"}, {"Checks", "Warning", "warning"}, {"Checks", "Note", "note"}};

// Section Cell: what the current cell holds for its row's kind, in the status bar.
inline constexpr InterfaceText kCellKinds{
    "Cell", "Kinds",
    "Record kind: C station, B backsight, A coordinate point, E measurement, D angle record"};
inline constexpr InterfaceText kCellStation{"Cell", "Station", "Record kind: station (C)"};
inline constexpr InterfaceText kCellStationPoint{"Cell", "StationPoint", "Station point number"};
inline constexpr InterfaceText kCellStationCode{"Cell", "StationCode", "Station code"};
inline constexpr InterfaceText kCellStationX{"Cell", "StationX", "Station X (north)"};
inline constexpr InterfaceText kCellStationY{"Cell", "StationY", "Station Y (east)"};
inline constexpr InterfaceText kCellStationZ{"Cell", "StationZ", "Station Z (height)"};
inline constexpr InterfaceText kCellInstrumentHeight{"Cell", "InstrumentHeight",
                                                     "Instrument height"};
inline constexpr InterfaceText kCellBacksight{"Cell", "Backsight", "Record kind: backsight (B)"};
inline constexpr InterfaceText kCellBacksightPoint{"Cell", "BacksightPoint",
                                                   "Backsight point number"};
inline constexpr InterfaceText kCellBacksightCode{"Cell", "BacksightCode", "Backsight code"};
inline constexpr InterfaceText kCellBacksightX{"Cell", "BacksightX", "Backsight X (north)"};
inline constexpr InterfaceText kCellBacksightY{"Cell", "BacksightY", "Backsight Y (east)"};
inline constexpr InterfaceText kCellBacksightZ{"Cell", "BacksightZ", "Backsight Z (height)"};
inline constexpr InterfaceText kCellCoordinate{"Cell", "Coordinate",
                                               "Record kind: coordinate point (A)"};
inline constexpr InterfaceText kCellPoint{"Cell", "Point", "Point number"};
inline constexpr InterfaceText kCellPointCode{"Cell", "PointCode", "Point code"};
inline constexpr InterfaceText kCellPointX{"Cell", "PointX", "Point X (north)"};
inline constexpr InterfaceText kCellPointY{"Cell", "PointY", "Point Y (east)"};
inline constexpr InterfaceText kCellPointZ{"Cell", "PointZ", "Point Z (height)"};
inline constexpr InterfaceText kCellMeasurement{"Cell", "Measurement",
                                                "Record kind: measurement (E)"};
inline constexpr InterfaceText kCellZenith{"Cell", "Zenith", "Zenith angle"};
inline constexpr InterfaceText kCellDirection{"Cell", "Direction", "Direction (horizontal angle)"};
inline constexpr InterfaceText kCellTargetHeight{"Cell", "TargetHeight", "Target height"};
inline constexpr InterfaceText kCellSlope{"Cell", "Slope", "Slope distance"};
inline constexpr InterfaceText kCellAngles{"Cell", "Angles", "Record kind: angle record (D)"};
inline constexpr InterfaceText kCellFirstAngle{"Cell", "FirstAngle", "First angle"};
inline constexpr InterfaceText kCellSecondAngle{"Cell", "SecondAngle", "Second angle"};
inline constexpr InterfaceText kCellThird{"Cell", "Third",
                                          "Third value (copied into the angle report)"};

// Section Message: the questions and messages of the newer commands. A message of two
// paragraphs is two keys.
inline constexpr InterfaceText kMessageMapped{"Message", "Mapped", "COM%1 is mapped to %2."};
inline constexpr InterfaceText kMessageRemoveMapping{
    "Message", "RemoveMapping",
    "Remove this mapping? COM%1 then goes to the first of /dev/ttyUSB%2, /dev/ttyACM%2, "
    "/dev/ttyS%2 that exists."};
inline constexpr InterfaceText kMessageRemoveButton{"Message", "RemoveButton", "&Remove mapping"};
inline constexpr InterfaceText kMessageKeepButton{"Message", "KeepButton", "&Keep"};
inline constexpr InterfaceText kMessageMapInstead{"Message", "MapInstead", "Map it to %1 instead?"};
inline constexpr InterfaceText kMessageMapButton{"Message", "MapButton", "&Map"};
inline constexpr InterfaceText kMessageCancel{"Message", "Cancel", "Cancel"};
inline constexpr InterfaceText kMessageTransferRunning{
    "Message", "TransferRunning", "A transfer is running: closing the window ends it."};
inline constexpr InterfaceText kMessageCloseButton{"Message", "CloseButton", "Close"};
inline constexpr InterfaceText kMessageDownloadRunning{
    "Message", "DownloadRunning", "A download is running: stop it and keep what arrived?"};
inline constexpr InterfaceText kMessageStopAndKeep{"Message", "StopAndKeep", "Stop and keep"};
inline constexpr InterfaceText kMessageUnsaved{
    "Message", "Unsaved", "The grid holds edits or imported points that are not saved."};
inline constexpr InterfaceText kMessageDiscardOrSave{"Message", "DiscardOrSave",
                                                     "Discard them, or save them first?"};
inline constexpr InterfaceText kMessageDiscard{"Message", "Discard", "Discard"};
inline constexpr InterfaceText kMessageSaveFirst{"Message", "SaveFirst", "Save..."};
inline constexpr InterfaceText kMessageNotPasted{
    "Message", "NotPasted", "%1 cells did not fit into the grid's columns and were not pasted."};
inline constexpr InterfaceText kMessageNotFound{
    "Message", "NotFound", "No %1 was found. VellComm looks for these programs on the PATH:"};
inline constexpr InterfaceText kMessageTextEditor{"Message", "TextEditor", "text editor"};
inline constexpr InterfaceText kMessageCalculator{"Message", "Calculator", "calculator"};

// Section Filter: the names of file kinds in the file choosers (the patterns are added to them).
inline constexpr InterfaceText kFilterAllSurvey{"Filter", "AllSurvey", "All survey files"};
inline constexpr InterfaceText kFilterPdf{"Filter", "Pdf", "PDF document"};
inline constexpr InterfaceText kFilterPng{"Filter", "Png", "PNG picture"};
inline constexpr InterfaceText kFilterSvg{"Filter", "Svg", "SVG drawing"};

// vellConfig.ini, read by the Download dialog's Default button.
inline constexpr InterfaceText kConfigDownloadFile{"DownloadComset", "File", "Default"};

}  // namespace Texts

// COM_LANGUAGE.ini in the current directory (the whole path, however long); when there is none,
// the installed file for the user's language, if any (InstalledTexts).
QString InterfaceTextFilePath();
// vellConfig.ini in the current directory.
QString ConfigFilePath();

// The text for one key, read from the interface text file now (nothing is cached).
QString LookupText(const InterfaceText& text);
// The same, from an explicit file (vellConfig.ini).
QString LookupText(const InterfaceText& text, const QString& filePath);

// A menu or button caption: the looked-up text, and when a translation has no access key of its
// own, the default's key appended as "(&F)" (before a trailing "..."), so Alt still reaches it.
QString LookupCaption(const InterfaceText& text);
// The rule itself: `caption` with the access key of `fallback` when it lacks one.
QString WithAccessKey(const QString& caption, const QString& fallback);

// A tab caption shows at most 19 characters (18 when the 19th would split a surrogate pair);
// a longer translation is cut, so the tabs keep their width.
QString TabCaption(const InterfaceText& text);
