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
