// The DeviceGray rewrite with libqpdf. A token filter run over every content stream (the page's,
// the forms', the patterns') turns "r r r rg" and "r r r RG" of equal parts into "r g" and "r G"
// and drops "/name gs" where every ExtGState of the file only sets full opacity. libqpdf
// reports failures by exceptions: they are caught here and handed back as the result. The filter
// runs at once for a diagram, and for a sheet as the writer writes each stream.
#include "vector/pdf_gray.h"

// The interface of qpdf 11 without its old pointer type.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_QPDFTokenizer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

typedef QPDFTokenizer::Token Token;

// Passes every token on as it was written but for the colour operators of grey and the
// ExtGStates that are dropped; the operands of an operator wait until it is known.
class GrayFilter : public QPDFObjectHandle::TokenFilter {
public:
  explicit GrayFilter(bool dropStates) : DropStates(dropStates) {}

  void handleToken(const Token& token) override {
    switch (token.getType()) {
    case QPDFTokenizer::tt_integer:
    case QPDFTokenizer::tt_real:
      if (Numbers < 3) Values[Numbers] = std::strtod(token.getValue().c_str(), nullptr);
      ++Numbers;
      Pending += token.getRawValue();
      return;
    case QPDFTokenizer::tt_name:
      ++Names;
      Pending += token.getRawValue();
      return;
    case QPDFTokenizer::tt_space: Pending += token.getRawValue(); return;
    case QPDFTokenizer::tt_word: Operator(token); break;
    default: Flush(); Out += token.getRawValue();
    }
    // Written in pieces of some size: every write is a call into the compressor.
    if (Out.size() >= 65536) {
      write(Out);
      Out.clear();
    }
  }

  void handleEOF() override {
    Flush();
    write(Out);
    Out.clear();
  }

private:
  void Flush() {
    Out += Pending;
    Pending.clear();
    Numbers = Names = 0;
  }

  void Operator(const Token& op) {
    const std::string& word = op.getValue();
    if ((word == "rg" || word == "RG") && Numbers == 3 && Names == 0 && Values[0] == Values[1] &&
        Values[1] == Values[2]) {
      Pending.clear();
      Numbers = Names = 0;
      Out += '\n';
      Out += Number(Values[0]);
      Out += word == "rg" ? " g" : " G";
      return;
    }
    if (word == "gs" && DropStates && Names == 1 && Numbers == 0) {
      Pending.clear();
      Numbers = Names = 0;
      return;
    }
    Flush();
    Out += op.getRawValue();
  }

  static std::string Number(double v) {
    std::string text = std::to_string(v);
    while (!text.empty() && text.back() == '0')
      text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text.empty() ? "0" : text;
  }

  bool DropStates;
  std::string Pending;        // the operands since the last operator, with their spaces, as written
  int Numbers = 0, Names = 0; // among them
  double Values[3] = {0, 0, 0}; // the first three numbers
  std::string Out;              // what is yet to be written
};

bool OneOrAbsent(QPDFObjectHandle dict, const char* key) {
  if (!dict.hasKey(key)) return true;
  QPDFObjectHandle v = dict.getKey(key);
  return v.isNumber() && v.getNumericValue() == 1.0;
}

// Whether an ExtGState sets nothing but full opacity.
bool OpaqueState(QPDFObjectHandle state) {
  if (!state.isDictionary()) return false;
  for (const std::string& key : state.getKeys())
    if (key != "/Type" && key != "/CA" && key != "/ca") return false;
  return OneOrAbsent(state, "/CA") && OneOrAbsent(state, "/ca");
}

// The filtered streams of the files rewritten before, by their compressed data: a batch writes
// the same piece forms into every file, and each is tokenized and compressed once a process. The
// key holds the stream's filter and parameters, whether states are dropped, and its raw bytes;
// the store is emptied when it passes MaxCachedBytes.
constexpr size_t MaxCachedBytes = size_t(4) << 20;
std::unordered_map<std::string, std::shared_ptr<Buffer>> FilteredStreams;
size_t CachedBytes = 0;

std::string StreamKey(QPDFObjectHandle stream, bool dropStates) {
  QPDFObjectHandle dict = stream.getDict();
  std::string key = dropStates ? "1" : "0";
  key += dict.getKey("/Filter").unparse();
  key += dict.getKey("/DecodeParms").unparse();
  key += '\n';
  std::shared_ptr<Buffer> raw = stream.getRawStreamData();
  key.append(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
  return key;
}

// Runs a content stream through the filter into the compressor.
bool FilterInto(QPDFObjectHandle stream, bool dropStates, Pipeline* out, bool suppressWarnings,
                bool willRetry) {
  GrayFilter filter(dropStates);
  // The fastest compression: a stream of a few kilobytes gains little from more, and each one
  // started costs more than it takes.
  Pl_Flate::setCompressionLevel(1);
  Pl_Flate deflate("deflate", out, Pl_Flate::a_deflate);
  Pl_QPDFTokenizer tokens("tokens", &filter, &deflate);
  return stream.pipeStreamData(&tokens, 0, qpdf_dl_generalized, suppressWarnings, willRetry);
}

// A content stream's new data, made when the writer asks for it: the stream's first data (a
// copy of the stream that still reads it from the input) run through the filter and compressed.
// A page's data is made while it is written and let go after, so that a file of any length
// holds one page's drawing at a time.
class GrayProvider : public QPDFObjectHandle::StreamDataProvider {
public:
  GrayProvider(QPDFObjectHandle original, bool dropStates, bool& failed)
      : StreamDataProvider(true), Original(original), DropStates(dropStates), Failed(failed) {}

  using StreamDataProvider::provideStreamData;

  bool provideStreamData(QPDFObjGen const&, Pipeline* pipeline, bool suppressWarnings,
                         bool willRetry) override {
    const bool ok = FilterInto(Original, DropStates, pipeline, suppressWarnings, willRetry);
    if (!ok) Failed = true;
    return ok;
  }

private:
  QPDFObjectHandle Original;
  bool DropStates;
  bool& Failed;
};

// When a stream's new data is made: at once, and kept for the files after it (a diagram, one
// of a batch), or as the writer writes it (a sheet of many pages).
enum FilterTime : uint8_t { FilterNow, FilterWhenWritten };

// Puts the filter on a content stream; the other streams (the fonts) are written as cairo
// compressed them. failed is set when a stream cannot be decoded.
void Filter(QPDFObjectHandle stream, bool dropStates, FilterTime when, bool& failed) {
  if (when == FilterWhenWritten) {
    auto provider = std::make_shared<GrayProvider>(stream.copyStream(), dropStates, failed);
    stream.replaceStreamData(provider, QPDFObjectHandle::newName("/FlateDecode"),
                             QPDFObjectHandle::newNull());
    return;
  }
  std::string key = StreamKey(stream, dropStates);
  auto cached = FilteredStreams.find(key);
  std::shared_ptr<Buffer> gray;
  if (cached != FilteredStreams.end()) {
    gray = cached->second;
  } else {
    Pl_Buffer out("gray");
    if (!FilterInto(stream, dropStates, &out, false, false)) {
      failed = true;
      return;
    }
    gray = out.getBufferSharedPointer();
    if (CachedBytes + key.size() + gray->getSize() > MaxCachedBytes) {
      FilteredStreams.clear();
      CachedBytes = 0;
    }
    CachedBytes += key.size() + gray->getSize();
    FilteredStreams.emplace(std::move(key), gray);
  }
  stream.replaceStreamData(gray, QPDFObjectHandle::newName("/FlateDecode"),
                           QPDFObjectHandle::newNull());
}

// The pages of a sheet given one resource dictionary, all their own ones together, where no
// name stands for two things: cairo names every form and font once for the whole document, and
// a page's own dictionary would be held (and written) for every page. The pages' own
// dictionaries are let go.
void ShareResources(QPDF& qpdf) {
  std::map<std::string, std::map<std::string, QPDFObjectHandle>> all; // by kind, then name
  std::vector<QPDFObjectHandle> own;
  std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(qpdf).getAllPages();
  for (QPDFPageObjectHelper& page : pages) {
    QPDFObjectHandle res = page.getObjectHandle().getKey("/Resources");
    if (!res.isDictionary()) return;
    own.push_back(res);
    for (const std::string& kind : res.getKeys()) {
      QPDFObjectHandle entries = res.getKey(kind);
      if (!entries.isDictionary()) return; // a /ProcSet array: left as it is
      for (const std::string& name : entries.getKeys()) {
        QPDFObjectHandle value = entries.getKey(name);
        if (!value.isIndirect()) return;
        auto [entry, added] = all[kind].emplace(name, value);
        if (!added && entry->second.getObjGen() != value.getObjGen()) return;
      }
    }
  }
  QPDFObjectHandle shared = QPDFObjectHandle::newDictionary();
  for (const auto& [kind, entries] : all) {
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    for (const auto& [name, value] : entries)
      dict.replaceKey(name, value);
    shared.replaceKey(kind, dict);
  }
  shared = qpdf.makeIndirectObject(shared);
  for (QPDFPageObjectHelper& page : pages)
    page.getObjectHandle().replaceKey("/Resources", shared);
  for (QPDFObjectHandle& res : own)
    if (res.isIndirect()) qpdf.replaceObject(res.getObjGen(), QPDFObjectHandle::newNull());
}

bool IsContentStream(QPDFObjectHandle object) {
  if (!object.isStream()) return false;
  QPDFObjectHandle dict = object.getDict();
  return dict.getKey("/Subtype").isNameAndEquals("/Form") || dict.hasKey("/PatternType");
}

// The rewrite of the document qpdf has read: the streams are filtered (or marked to be, as the
// writer writes them), the rest is done on the objects. Then the writer, which the caller has
// given its output, writes the file with an identity worked out from its content.
void Rewrite(QPDF& qpdf, QPDFWriter& writer, FilterTime when, bool& failed) {
  std::vector<QPDFObjectHandle> objects = qpdf.getAllObjects();
  // The ExtGStates may go when none sets more than full opacity.
  bool opaque = true;
  std::vector<QPDFObjectHandle> resources;
  for (QPDFObjectHandle& object : objects) {
    QPDFObjectHandle dict = object.isStream() ? object.getDict() : object;
    if (!dict.isDictionary() || !dict.hasKey("/Resources")) continue;
    QPDFObjectHandle res = dict.getKey("/Resources");
    if (!res.isDictionary()) continue;
    resources.push_back(res);
    QPDFObjectHandle states = res.getKey("/ExtGState");
    if (!states.isDictionary()) continue;
    for (const std::string& key : states.getKeys())
      opaque = opaque && OpaqueState(states.getKey(key));
  }
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(qpdf).getAllPages()) {
    QPDFObjectHandle dict = page.getObjectHandle();
    QPDFObjectHandle contents = dict.getKey("/Contents");
    if (contents.isStream()) Filter(contents, opaque, when, failed);
    for (int i = 0; contents.isArray() && i < contents.getArrayNItems(); ++i)
      Filter(contents.getArrayItem(i), opaque, when, failed);
    dict.removeKey("/Group");
    dict.replaceKey("/TrimBox", dict.getKey("/MediaBox").shallowCopy());
  }
  for (QPDFObjectHandle& object : objects)
    if (IsContentStream(object)) {
      Filter(object, opaque, when, failed);
      object.getDict().removeKey("/Group");
    }
  if (failed) return;
  if (opaque)
    for (QPDFObjectHandle& res : resources)
      res.removeKey("/ExtGState");
  if (when == FilterWhenWritten) ShareResources(qpdf);
  // A creation date would make every run's file differ, so the same diagram is the same file.
  QPDFObjectHandle info = qpdf.getTrailer().getKey("/Info");
  if (info.isDictionary()) info.removeKey("/CreationDate");
  writer.setDeterministicID(true);
  writer.setStreamDataMode(qpdf_s_preserve); // the fonts stay as cairo compressed them
  writer.write();
}

constexpr const char* Undecodable = "a content stream cannot be decoded";

} // namespace

PdfRewrite RewritePdfGray(std::vector<uint8_t>& pdf) {
  PdfRewrite result;
  try {
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    qpdf.processMemoryFile("diagram.pdf", reinterpret_cast<const char*>(pdf.data()), pdf.size());
    QPDFWriter writer(qpdf);
    writer.setOutputMemory();
    bool failed = false;
    Rewrite(qpdf, writer, FilterNow, failed);
    if (failed) {
      result.Why = Undecodable;
      return result;
    }
    std::unique_ptr<Buffer> buffer(writer.getBuffer());
    pdf.assign(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
    result.Ok = true;
  } catch (const std::exception& e) {
    result.Why = e.what();
  }
  return result;
}

PdfRewrite RewritePdfGrayFile(FILE* in, FILE* out) {
  PdfRewrite result;
  try {
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    qpdf.processFile("sheet.pdf", in, false);
    QPDFWriter writer(qpdf);
    writer.setOutputFile("sheet.pdf", out, false);
    bool failed = false;
    Rewrite(qpdf, writer, FilterWhenWritten, failed);
    if (failed) {
      result.Why = Undecodable;
      return result;
    }
    result.Ok = true;
  } catch (const std::exception& e) {
    result.Why = e.what();
  }
  return result;
}
