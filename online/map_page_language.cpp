/*
 * Writes the language-dependent end of the map page. A language number, clamped by Checked, picks
 * one table of words. AppendMapLanguageTail closes the open function, sets the language code, the
 * location title and the label and column arrays as script variables, then appends the tail part.
 */
#include "online/map_page_language.h"

#include <array>

#include "core/string_table.h"
#include "online/map_page.h"
#include "online/map_page_parts.h"
#include "online/map_script_text.h"

namespace quill {
namespace {

// Add, Insert, Update, Undo, Delete, Remove, Close, Edit; then the five columns.
struct LanguageWords {
  // Both arrays are written in this order, so each entry keeps its place in every language.
  std::array<std::u16string_view, 8> labels;
  std::array<std::u16string_view, 5> columns;
  std::u16string_view my_location;
};

constexpr LanguageWords kSpanish = {
    {u"Añadir", u"Insertar", u"Actualizar", u"Deshacer", u"Borrar", u"Quitar", u"Cerrar", u"Editar"},
    {u"Nombre", u"Lng", u"Lat", u"Telf", u"Comentario"},
    u"Mi ubicación"};
constexpr LanguageWords kEnglish = {
    {u"Add", u"Insert", u"Update", u"Undo", u"Delete", u"Remove", u"Close", u"Edit"},
    {u"Name", u"Lng", u"Lat", u"Phone", u"Comment"},
    u"My location"};
constexpr LanguageWords kTraditionalChinese = {
    {u"新增", u"插入", u"更新", u"復原", u"刪除", u"移除", u"關閉", u"編輯"},
    {u"名稱", u"經度", u"緯度", u"電話", u"備註"},
    u"我的位置"};
constexpr LanguageWords kSimplifiedChinese = {
    {u"添加", u"插入", u"更新", u"撤销", u"删除", u"移除", u"关闭", u"编辑"},
    {u"名称", u"经度", u"纬度", u"电话", u"备注"},
    u"我的位置"};
constexpr LanguageWords kFrench = {
    {u"Ajouter", u"Insérer", u"Mettre à jour", u"Annuler", u"Supprimer", u"Retirer", u"Fermer", u"Modifier"},
    {u"Nom", u"Lng", u"Lat", u"Tél", u"Commentaire"},
    u"Ma position"};
constexpr LanguageWords kGerman = {
    {u"Hinzufügen", u"Einfügen", u"Aktualisieren", u"Rückgängig", u"Löschen", u"Entfernen", u"Schließen",
     u"Bearbeiten"},
    {u"Name", u"Lng", u"Lat", u"Tel", u"Kommentar"},
    u"Mein Standort"};
constexpr LanguageWords kJapanese = {
    {u"追加", u"挿入", u"更新", u"元に戻す", u"削除", u"消去", u"閉じる", u"編集"},
    {u"名前", u"経度", u"緯度", u"電話", u"コメント"},
    u"現在地"};

// In Google Maps Lang order: Spain, USA, UK, Australia, Taiwan, China, France, Germany, Japan.
constexpr const LanguageWords* kWords[kMapLanguageCount] = {
    &kSpanish, &kEnglish, &kEnglish, &kEnglish, &kTraditionalChinese, &kSimplifiedChinese, &kFrench, &kGerman,
    &kJapanese};

// A number outside 0 to 8, such as -1 or 9, is read as 0, so kWords and the language code ids are
// never indexed out of range.
int Checked(int language) { return language >= 0 && language < kMapLanguageCount ? language : 0; }

template <std::size_t N>
void AppendArray(std::string& page, const char* name, const std::array<std::u16string_view, N>& words) {
  page += "var ";
  page += name;
  page += " = [";
  for (std::size_t i = 0; i < N; ++i) {
    // A comma goes before every element but the first: three words give ["a", "b", "c"].
    page += i ? ", \"" : "\"";
    AppendScriptString(page, words[i]);
    page += "\"";
  }
  page += "];\r\n";
}

void AppendVariable(std::string& page, const char* name, std::u16string_view value) {
  page += "var ";
  page += name;
  page += " = \"";
  AppendScriptString(page, value);
  page += "\";\r\n";
}

}  // namespace

// The language codes are consecutive texts starting at the Spain entry, in the same order as
// kWords.
std::u16string_view MapLanguageCode(int language) { return LoadText(msg::kMapLanguageCodeSpain + Checked(language)); }

void AppendMapLanguageTail(std::string& page, int language) {
  const LanguageWords& words = *kWords[Checked(language)];
  // This brace closes the function whose start BuildMapPage appended before the marker-row call.
  page += "}\r\n";
  // It is passed the unchecked number, which MapLanguageCode clamps itself.
  AppendVariable(page, "e_szGoogleLang", MapLanguageCode(language));
  AppendVariable(page, "e_szMyLocTitle", words.my_location);
  AppendArray(page, "e_aLabels", words.labels);
  AppendArray(page, "e_aColumns", words.columns);
  page += MapPagePartText(MapPagePart::kTail);
}

}  // namespace quill
