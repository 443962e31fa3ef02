#pragma once
// The texts of the dialogs' own controls (titles, labels, buttons), by dialog and
// item: id = dialog number * 100 + item. They complete the string table for the
// texts that live in dialog templates rather than in the table itself.
#include <string_view>

namespace quill {

namespace dlg {
// 6000 "Duplicados de Nombre POIs"
inline constexpr int kDuplicateTitle = 600000;
inline constexpr int kDuplicateExists = 600001;
inline constexpr int kDuplicateHow = 600002;
inline constexpr int kDuplicateKeepAll = 600003;
inline constexpr int kDuplicateDrop = 600004;
inline constexpr int kDuplicateDropAll = 600005;
inline constexpr int kDuplicateKeep = 600006;
// 6001 "Abrir Dispositivo GPS"
inline constexpr int kOpenDeviceTitle = 600100;
inline constexpr int kOpenDeviceDelete = 600101;
inline constexpr int kOpenDeviceRefresh = 600102;
// 6002 "Arrojar Dispositivo GPS"
inline constexpr int kCapturesTitle = 600200;
inline constexpr int kCapturesTimestamp = 600201;
inline constexpr int kCapturesSelectAll = 600202;
inline constexpr int kCapturesDeleteAll = 600203;
inline constexpr int kCapturesRefresh = 600204;
inline constexpr int kCapturesBrowse = 600205;
inline constexpr int kCapturesSpecifySize = 600206;
inline constexpr int kCapturesWidth = 600207;
inline constexpr int kCapturesHeight = 600208;
inline constexpr int kCapturesPixels = 600209;
inline constexpr int kCapturesPercent = 600210;
inline constexpr int kCapturesKeepRatio = 600211;
inline constexpr int kCapturesResultSize = 600212;
inline constexpr int kCapturesRotate = 600213;
inline constexpr int kCapturesConvertTo = 600214;
// 6003 "Guardar Dispositivo GPS"; its five boxes (ov2 and the associated files) are 600301 to 600305
inline constexpr int kSaveDeviceTitle = 600300;
inline constexpr int kSaveDeviceBox = 600301;
// 6004 "Consultar Nombres": the device name and the file name of one entry
inline constexpr int kNameQueryTitle = 600400;
inline constexpr int kNameQueryTomTom = 600401;
inline constexpr int kNameQueryFile = 600402;
inline constexpr int kNameQueryClose = 600403;
// 6005 "Mismos Nombres de Archivos": a target file exists
inline constexpr int kExistsTitle = 600500;
inline constexpr int kExistsYes = 600501;
inline constexpr int kExistsYesToAll = 600502;
inline constexpr int kExistsNo = 600503;
inline constexpr int kExistsNoToAll = 600504;
// 6006 "Combinar Datos Columna"
inline constexpr int kCombineTitle = 600600;
inline constexpr int kCombineFront = 600601;
inline constexpr int kCombineEnd = 600602;
inline constexpr int kCombineText = 600603;
inline constexpr int kCombineSerial = 600604;
inline constexpr int kCombineName = 600605;
inline constexpr int kCombinePhone = 600606;
inline constexpr int kCombineComment = 600607;
// 6007 "Borrar Datos Columna"; its six boxes are 600701 to 600706
inline constexpr int kDeleteColumnsTitle = 600700;
inline constexpr int kDeleteColumnsBox = 600701;
// 6010 "Comprobar POIs"
inline constexpr int kCheckTitle = 601000;
inline constexpr int kCheckSimilarNames = 601001;
inline constexpr int kCheckNearDistances = 601002;
inline constexpr int kCheckEmptyCoordinates = 601003;
// 6011 the check's results window: its four own buttons (and the shared Cancelar)
inline constexpr int kCheckDelete = 601101;
inline constexpr int kCheckDeleteAll = 601102;
inline constexpr int kCheckGoTo = 601103;
inline constexpr int kCheckContinue = 601104;
// 6008 "Buscar POIs" and 6009 "Reemplazar POIs": the same controls, the second with
// the replace text and its own "all matches" wording
inline constexpr int kFindTitle = 600800;
inline constexpr int kFindText = 600801;
inline constexpr int kFindMatchCase = 600802;
inline constexpr int kFindNameOnly = 600803;
inline constexpr int kFindSelectAll = 600804;
inline constexpr int kReplaceTitle = 600900;
inline constexpr int kReplaceText = 600901;
inline constexpr int kReplaceAll = 600902;
// 6012 "Mi POI Base"; its buttons 601201 to 601207
inline constexpr int kBasePointsTitle = 601200;
inline constexpr int kBasePointsSet = 601201;
inline constexpr int kBasePointsUp = 601202;
inline constexpr int kBasePointsDown = 601203;
inline constexpr int kBasePointsAdd = 601204;
inline constexpr int kBasePointsDelete = 601205;
inline constexpr int kBasePointsDeleteAll = 601206;
inline constexpr int kBasePointsExportAll = 601207;
// 6013 "QuickGPSfix"
inline constexpr int kEphemerisTitle = 601300;
inline constexpr int kEphemerisGlobalLocate = 601301;
inline constexpr int kEphemerisSirfStar = 601302;
inline constexpr int kEphemerisSaveIn = 601303;
inline constexpr int kEphemerisSave = 601304;
inline constexpr int kEphemerisRetry = 601305;
// 6014 "Opciones": the title, then control 5550 + n at 601401 + n
inline constexpr int kOptionsTitle = 601400;
inline constexpr int kOptionsBox = 601401;  // + control id - 5550
inline constexpr int kOptionsGeneral = 601430;
inline constexpr int kOptionsGoogleMaps = 601431;
inline constexpr int kOptionsLanguage = 601432;
// Toolbar customisation
inline constexpr int kToolbarAvailable = 601601;
inline constexpr int kToolbarCurrent = 601602;
inline constexpr int kToolbarAdd = 601603;
inline constexpr int kToolbarRemove = 601604;
inline constexpr int kToolbarUp = 601605;
inline constexpr int kToolbarDown = 601606;
inline constexpr int kToolbarReset = 601607;
inline constexpr int kToolbarClose = 601608;
// 6015 About
inline constexpr int kAboutWrittenBy = 601501;
inline constexpr int kAboutTranslatedBy = 601502;
// Table font: the colour button added to the font dialog
inline constexpr int kFontColour = 605401;
// Shared buttons
inline constexpr int kOk = 990001;
inline constexpr int kCancel = 990002;
}  // namespace dlg

// The text of a dialog item; empty when there is none.
std::u16string_view LoadDialogText(int id);

}  // namespace quill
