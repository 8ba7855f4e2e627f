#include "output/depend_file.h"

namespace tevron {
namespace {

// A name as make reads it in a rule: a blank or "#" would end it or start
// a comment, "$" a variable.
std::string ForMake(const std::string& name) {
  std::string escaped;
  for (char c : name) {
    if (c == ' ' || c == '\t' || c == '#') escaped += '\\';
    if (c == '$') escaped += '$';
    escaped += c;
  }
  return escaped;
}

}  // namespace

void WriteDependFile(OutputFile& file, const std::vector<std::string>& targets,
                     const std::vector<std::string>& inputs) {
  std::string text;
  for (const std::string& target : targets) text += (text.empty() ? "" : " ") + ForMake(target);
  text += ":";
  for (const std::string& input : inputs) text += " \\\n " + ForMake(input);
  text += "\n";
  for (std::size_t k = 1; k < inputs.size(); ++k) text += "\n" + ForMake(inputs[k]) + ":\n";
  file.Write(text);
  file.Close();
}

}  // namespace tevron
