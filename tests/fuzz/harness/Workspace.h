#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// The folder a fuzz target's process works in: created at the first call,
// removed with everything in it when the process ends. Readers find their
// input and its neighbours there, as a session finds them in its folders.
namespace qent_fuzz {

const std::filesystem::path& workspace();

// Writes the bytes as the file's whole content (replacing what was there).
void writeInput(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);

// Copies a folder of the repository (relative to its root) into the workspace
// under `name`; links are followed, so a copy holds plain files only.
std::filesystem::path copyFromRepository(const std::string& relative, const std::string& name);

// Writes "<stem>0<ext>" ... "<stem><count-1><ext>" into the folder, file i
// holding `statement` with "{}" replaced by the name of file i + 1: a chain of
// includes far deeper than any reader may follow.
void writeIncludeChain(const std::filesystem::path& folder, const std::string& stem, const std::string& ext,
                       const std::string& statement);

}  // namespace qent_fuzz
