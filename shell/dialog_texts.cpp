/*
 * Maps dialog item ids to their Spanish texts through one constant table of id and text pairs,
 * which LoadDialogText searches. The ids are the dlg constants, so a dialog's boxes are reached as
 * a base id plus an offset, as kSaveDeviceBox + 2 gives the third save box. A lookup either finds
 * the entry with exactly that id or returns an empty view. Nothing is allocated and no text is
 * built at run time.
 */
#include "shell/dialog_texts.h"

#include <algorithm>
#include <iterator>

namespace quill {
namespace {

// One row of the table: the id a caller asks for and a null-terminated string literal holding its
// text.
struct DialogTextEntry {
  int id;
  // Points at a string literal with static storage, so a view made from it stays valid for the
  // whole run of the program.
  const char16_t* text;
};

// Sorted by id.
constexpr DialogTextEntry kDialogTexts[] = {
    {dlg::kDuplicateTitle, u"Duplicados de Nombre POIs"},
    {dlg::kDuplicateExists, u"El nombre del POI ya existe"},
    {dlg::kDuplicateHow, u"Como procesar los datos de POI?"},
    {dlg::kDuplicateKeepAll, u"G&uardar Todo"},
    {dlg::kDuplicateDrop, u"&Eliminar"},
    {dlg::kDuplicateDropAll, u"Eliminar &Todo"},
    {dlg::kDuplicateKeep, u"&Guardar"},
    {dlg::kOpenDeviceTitle, u"Abrir Dispositivo GPS"},
    {dlg::kOpenDeviceDelete, u"Borrar"},
    {dlg::kOpenDeviceRefresh, u"Refrescar"},
    {dlg::kCapturesTitle, u"Arrojar Dispositivo GPS"},
    {dlg::kCapturesTimestamp, u"Anexar fecha y hora al Nombre"},
    {dlg::kCapturesSelectAll, u"Seleccionar Todo"},
    {dlg::kCapturesDeleteAll, u"Borrar Todo"},
    {dlg::kCapturesRefresh, u"Refrescar"},
    {dlg::kCapturesBrowse, u"..."},
    {dlg::kCapturesSpecifySize, u"Especificar tama\u00F1o"},
    {dlg::kCapturesWidth, u"Ancho:"},
    {dlg::kCapturesHeight, u"Altura:"},
    {dlg::kCapturesPixels, u"P\u00EDxels"},
    {dlg::kCapturesPercent, u"Por ciento"},
    {dlg::kCapturesKeepRatio, u"Mantener proporci\u00F3n"},
    {dlg::kCapturesResultSize, u"Transformar a:"},
    {dlg::kCapturesRotate, u"Girar dextrorso"},
    {dlg::kCapturesConvertTo, u"Convertir a"},
    {dlg::kSaveDeviceTitle, u"Guardar Dispositivo GPS"},
    {dlg::kSaveDeviceBox + 0, u"&ov2"},
    {dlg::kSaveDeviceBox + 1, u"&bmp"},
    {dlg::kSaveDeviceBox + 2, u"o&gg"},
    {dlg::kSaveDeviceBox + 3, u"&rpf"},
    {dlg::kSaveDeviceBox + 4, u"&vif"},
    {dlg::kExistsTitle, u"Mismos Nombres de Archivos"},
    {dlg::kExistsYes, u"&S\u00ED"},
    {dlg::kExistsYesToAll, u"S\u00ED a &Todo"},
    {dlg::kExistsNo, u"&No"},
    {dlg::kExistsNoToAll, u"N&o a Todo"},
    {dlg::kCombineTitle, u"Combinar Datos Columna"},
    {dlg::kCombineFront, u"Delante texto/columna"},
    {dlg::kCombineEnd, u"Final texto/columna"},
    {dlg::kCombineText, u"Texto"},
    {dlg::kCombineSerial, u"Serial"},
    {dlg::kCombineName, u"Nombre"},
    {dlg::kCombinePhone, u"Telf"},
    {dlg::kCombineComment, u"Comentario"},
    {dlg::kDeleteColumnsTitle, u"Borrar Datos Columna"},
    {dlg::kDeleteColumnsBox + 0, u"Nombre/Quitar n\u00FAmero linea"},
    {dlg::kDeleteColumnsBox + 1, u"Nombre/Quitar numeraci\u00F3n final"},
    {dlg::kDeleteColumnsBox + 2, u"Lng"},
    {dlg::kDeleteColumnsBox + 3, u"Lat "},
    {dlg::kDeleteColumnsBox + 4, u"Telf/Velocidad"},
    {dlg::kDeleteColumnsBox + 5, u"Comentario/C\u00E1mara/Icono"},
    {dlg::kBasePointsTitle, u"Mi POI Base"},
    {dlg::kBasePointsSet, u"&Fijar"},
    {dlg::kBasePointsUp, u"&Mover Arriba"},
    {dlg::kBasePointsDown, u"M&over Abajo"},
    {dlg::kBasePointsAdd, u"&Anadir"},
    {dlg::kBasePointsDelete, u"&Borrar"},
    {dlg::kBasePointsDeleteAll, u"Borrar &Todos"},
    {dlg::kBasePointsExportAll, u"&Exportar Todos"},
    {dlg::kEphemerisTitle, u"QuickGPSfix"},
    {dlg::kEphemerisGlobalLocate, u"Global Locate"},
    {dlg::kEphemerisSirfStar, u"SiRF Star"},
    {dlg::kEphemerisSaveIn, u"Guardar en"},
    {dlg::kEphemerisSave, u"Guardar"},
    {dlg::kEphemerisRetry, u"Reintentar"},
    {dlg::kOptionsTitle, u"Opciones"},
    {dlg::kOptionsBox + 0, u"Ver barra men\u00FA"},
    {dlg::kOptionsBox + 1, u"Ver barra herramientas"},
    {dlg::kOptionsBox + 2, u"Barra herramientas larga"},
    {dlg::kOptionsBox + 3, u"Auto barra herramientas"},
    {dlg::kOptionsBox + 4, u"Columna Lng delante"},
    {dlg::kOptionsBox + 5, u"Coordenadas formato g\u00B0m's\""},
    {dlg::kOptionsBox + 6, u"Coordenadas con direcciones"},
    {dlg::kOptionsBox + 7, u"Ajuste auto ancho de columna"},
    {dlg::kOptionsBox + 8, u"Ver columna Distancia"},
    {dlg::kOptionsBox + 9, u"Usar U. metrica en distancias"},
    {dlg::kOptionsBox + 10, u"Archivos recientes"},
    {dlg::kOptionsBox + 13, u"Fundir in/out ventanas"},
    {dlg::kOptionsBox + 14, u"Tapiz color en columnas"},
    {dlg::kOptionsBox + 15, u"Ver barra de estado"},
    {dlg::kOptionsBox + 16, u"Guardar marca en fichero"},
    {dlg::kOptionsBox + 17, u"Optimizar datos POI"},
    {dlg::kOptionsBox + 18, u"Ver duplicados nombre POI"},
    {dlg::kOptionsBox + 19, u"Auto insertar Mi POI Base"},
    {dlg::kOptionsBox + 20, u"Auto abrir archivo reciente"},
    {dlg::kOptionsBox + 21, u"Auto copiar nombre archivo"},
    {dlg::kOptionsBox + 22, u"Guardar archivo"},
    {dlg::kOptionsBox + 26, u"Usar configuracion de Cookies"},
    {dlg::kOptionsBox + 27, u"Actualizar info Comentario"},
    {dlg::kOptionsBox + 28, u"Destellar IQ Routes"},
    {dlg::kOptionsGeneral, u"General"},
    {dlg::kOptionsGoogleMaps, u"Google Maps"},
    {dlg::kOptionsLanguage, u"Idioma:"},
    {dlg::kAboutWrittenBy, u"Escrito por los desarrolladores de Quillmap"},
    {dlg::kAboutTranslatedBy, u"Textos en espa\u00F1ol"},
    {dlg::kFontColour, u"C&olor..."},
    {dlg::kToolbarAvailable, u"Botones disponibles:"},
    {dlg::kToolbarCurrent, u"Botones de la barra de herramientas:"},
    {dlg::kToolbarAdd, u"&Agregar ->"},
    {dlg::kToolbarRemove, u"<- &Quitar"},
    {dlg::kToolbarUp, u"&Subir"},
    {dlg::kToolbarDown, u"&Bajar"},
    {dlg::kToolbarReset, u"&Restablecer"},
    {dlg::kToolbarClose, u"&Cerrar"},
    {dlg::kOk, u"Aceptar"},
    {dlg::kCancel, u"Cancelar"},
};

}  // namespace

// std::lower_bound returns the first entry whose id is not below the key. It assumes the entries
// are in ascending id order, so a new entry belongs at its place in that order.
std::u16string_view LoadDialogText(int id) {
  const auto* end = std::end(kDialogTexts);
  // The comparator takes the table entry first and the int key second, which is the argument order
  // lower_bound uses when it compares against the key.
  const auto* it = std::lower_bound(std::begin(kDialogTexts), end, id,
                                    [](const DialogTextEntry& e, int key) { return e.id < key; });
  // An id with no entry lands on the next larger id, or past the end, and gets an empty view. For
  // example kOptionsBox + 11 (601412) has no row: the search stops on kOptionsBox + 13 (601414),
  // whose id differs, so the result is empty.
  if (it == end || it->id != id) return {};
  // The view's length is measured up to the literal's terminating null. It points into static
  // text, so callers may keep it without copying.
  return it->text;
}

}  // namespace quill
