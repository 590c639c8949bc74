// XML parse and write speed (MB/s of document text) on a generated document of
// settings-like sections: elements with attributes, entities and text, about 4 MB.
#include <benchmark/benchmark.h>

#include <string>

#include "llib/gen/formatter.h"
#include "llib/gen/xml_element.h"
#include "llib/gen/xml_loader.h"

namespace {

// Built on the first call and kept. Both benchmarks call it before their timed loops, so neither
// counts the making of the text.
const std::string& Document() {
  static const std::string text = [] {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n";
    char line[512];
    for (int section = 0; section < 2000; ++section) {
      tplsnprintf(line, sizeof line, "\t<Section%d kind=\"preset\" id=\"%d\">\n", section, section);
      s += line;
      for (int key = 0; key < 20; ++key) {
        // Mixes both kinds of quotes, named entities and a numeric character reference, so the
        // parser has decoding to do. In section 3, key 5 gets the value "15 &amp; &lt;more&gt;".
        tplsnprintf(line, sizeof line,
                    "\t\t<Key%d value=\"%d &amp; &lt;more&gt;\" name='key number %d'>text of key %d &#233;</Key%d>\n",
                    key, key * section, key, key, key);
        s += line;
      }
      tplsnprintf(line, sizeof line, "\t</Section%d>\n", section);
      s += line;
    }
    s += "</Root>\n";
    return s;
  }();
  return text;
}

void BM_XMLParse(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    // Declared inside the loop, so a pass times both building the tree and destroying it.
    LXMLElement root;
    char error[LXMLLoader::kErrorSize] = "";
    LXMLLoader loader(text.c_str(), error);
    root.LoadData(loader);
    benchmark::DoNotOptimize(root.GetFirstChild());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_XMLParse)->Unit(benchmark::kMillisecond);

void BM_XMLWrite(benchmark::State& state) {
  const std::string& text = Document();
  LXMLElement root;
  char error[LXMLLoader::kErrorSize] = "";
  LXMLLoader loader(text.c_str(), error);
  root.LoadData(loader);
  size_t bytes = 0;
  for (auto _ : state) {
    LStringLongTemplate<char> out;
    for (const LXMLElement& child : root.GetChildren()) child.SaveToBuffer(out, 0);
    // Each pass writes the same tree into a new buffer, so the last length holds for every pass.
    // The rate below counts the text written, not the text parsed.
    bytes = out.GetLength();
    benchmark::DoNotOptimize(out.GetString());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_XMLWrite)->Unit(benchmark::kMillisecond);

}  // namespace
