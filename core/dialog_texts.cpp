/*
 * Maps dialog text ids to their Spanish captions. The captions sit in a constant table sorted by
 * id, and LoadDialogText looks an id up by binary search. An id with no entry gives an empty view
 * rather than failing.
 */
#include "core/dialog_texts.h"

#include <algorithm>
#include <iterator>

namespace quill {
namespace {

// One caption per id; the table is constexpr, so a lookup needs no setup or loading.
struct DialogTextEntry {
  int id;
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
    {dlg::kOk, u"Aceptar"},
    {dlg::kCancel, u"Cancelar"},
};

}  // namespace

std::u16string_view LoadDialogText(int id) {
  const auto* end = std::end(kDialogTexts);
  // lower_bound needs the ascending order; one entry out of place can make a lookup miss ids that
  // are in the table.
  const auto* it = std::lower_bound(std::begin(kDialogTexts), end, id,
                                    [](const DialogTextEntry& e, int key) { return e.id < key; });
  // lower_bound lands on the first entry whose id is not less than the key, so an absent id lands
  // on a larger id or on the end.
  if (it == end || it->id != id) return {};
  // The view points at a string literal, so it stays valid for the whole run.
  return it->text;
}

}  // namespace quill
