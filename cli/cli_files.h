#pragma once
// How the command-line tool reads and writes documents: the file's bytes, the reader
// or writer its extension names, and the program's messages.
#include <filesystem>
#include <string>

#include "core/document.h"
#include "core/settings.h"

namespace quill::cli {

// Reads `path` into `doc` as Open does (the table is replaced; no undo is recorded).
// Returns 0 or a message number.
int OpenDocumentFile(const std::filesystem::path& path, Document& doc, const Settings& settings);

// Writes all rows of `doc` to `path` as Save As does; the file is replaced only when
// everything was written. Returns 0 or a message number.
int SaveDocumentFile(const std::filesystem::path& path, Document& doc, const Settings& settings);

// Prints message `id` with the file's name for %s on standard error.
void PrintMessage(int id, const std::filesystem::path& path);

// Standard output in one piece.
void WriteStdout(const std::string& text);

}  // namespace quill::cli
