/*
 * Opens and saves documents for the command-line tool, accepting only the .ov2 extension in any
 * letter case. Opening reads the whole file into memory first, then resets the document, applies
 * the display settings and loads with the journal replaying so nothing reaches undo; the journal
 * is then cleared and set to record new steps, and a failed read resets the document again so no
 * partial table is left. Saving writes through SafeFileWriter and commits only after WriteOv2
 * returns 0. The message helper prints to standard error with the file's bare name.
 */
#include "cli/cli_files.h"

#include <cstdio>
#include <fstream>
#include <span>
#include <vector>

#include "core/string_ids.h"
#include "core/string_table.h"
#include "core/text.h"
#include "formats/ov2_reader.h"
#include "formats/ov2_writer.h"
#include "formats/row_rules.h"
#include "formats/safe_file.h"

namespace quill::cli {
namespace {

std::string LowerExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // Each char is cast to unsigned char before tolower, since a negative value is undefined there;
  // ".OV2" becomes ".ov2".
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// The whole file; 0 or the message of a failed open or read.
int ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return sid::kNoSePuedeAbrirElArchivo;
  int err = 0;
  if (std::fseek(f, 0, SEEK_END) != 0) err = sid::kNoSePuedeLeerElArchivo;
  // The size comes from seeking to the end; ftell's -1 or a failed seek back to the start is
  // reported as a read failure.
  long size = err ? -1 : std::ftell(f);
  if (!err && (size < 0 || std::fseek(f, 0, SEEK_SET) != 0)) err = sid::kNoSePuedeLeerElArchivo;
  if (!err) {
    // An empty file leaves an empty vector and skips fread, so it reaches the reader with no bytes
    // and no error.
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) err = sid::kNoSePuedeLeerElArchivo;
  }
  std::fclose(f);
  return err;
}

}  // namespace

int OpenDocumentFile(const std::filesystem::path& path, Document& doc, const Settings& settings) {
  if (LowerExtension(path) != ".ov2") return sid::kLaExtensionDeArchivoNoEs;
  std::vector<std::uint8_t> bytes;
  if (int err = ReadWholeFile(path, bytes)) return err;
  ResetDocument(doc);
  doc.display = DisplaySettingsFrom(settings);
  doc.journal.SetState(JournalState::Replaying);  // an open records nothing
  LoadContext ctx(doc, LoadMode::Open);
  int err = ReadOv2(ctx, bytes);
  doc.journal.Clear();
  doc.journal.SetState(JournalState::NewStep);
  if (err) ResetDocument(doc);
  return err;
}

int SaveDocumentFile(const std::filesystem::path& path, Document& doc, const Settings& settings) {
  if (LowerExtension(path) != ".ov2") return sid::kLaExtensionDeArchivoNoEs;
  SafeFileWriter out(path);
  Ov2WriteOptions options;
  options.optimise_poi = settings.option(kOptimisePoi);
  options.signal_mark = settings.option(kSignalMark);
  if (int err = WriteOv2(doc, LoadMode::Save, out, options)) return err;
  return out.Commit();
}

void PrintMessage(int id, const std::filesystem::path& path) {
  const std::u16string name = Utf8ToUtf16(path.filename().string());
  std::string text = Utf16ToUtf8(FormatMessage(id, {std::u16string_view(name)}));
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stderr);
}

void WriteStdout(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace quill::cli
