// The functions of libsndfile, libmpg123 and libsoxr that the import calls, each handing its call
// to the library's own, which is loaded when a recording first needs it. Loading the three and
// their codecs at start took 3 ms, longer than zavconv's whole work on an 8-bit wave beyond
// copying it, which needs none of them.
#include "zav/lazylibrary.h"

#include <mpg123.h>
#include <sndfile.h>
#include <soxr.h>

namespace {

zav::LazyLibrary& libsndfile() {
    static zav::LazyLibrary library(KORVEL_SNDFILE_SONAME);
    return library;
}

zav::LazyLibrary& libmpg123() {
    static zav::LazyLibrary library(KORVEL_MPG123_SONAME);
    return library;
}

zav::LazyLibrary& libsoxr() {
    static zav::LazyLibrary library(KORVEL_SOXR_SONAME);
    return library;
}

// The library's own function of the same type as ours, by its name.
template <typename Function> Function* own(Function&, zav::LazyLibrary& library, const char* name) {
    return reinterpret_cast<Function*>(library.symbol(name));
}

} // namespace

// The name a function has in the library: as its header spells it after the header's macros
// (libmpg123 renames some after the file offset size).
#define KORVEL_SYMBOL_TEXT(function) #function
#define KORVEL_SYMBOL_NAME(function) KORVEL_SYMBOL_TEXT(function)
// The library's function, looked up once; a failed lookup raises and is tried again next call.
#define KORVEL_OWN(library, function)                                                              \
    static const auto real = own(function, library(), KORVEL_SYMBOL_NAME(function))

extern "C" {

SNDFILE* sf_open(const char* path, int mode, SF_INFO* info) {
    KORVEL_OWN(libsndfile, sf_open);
    return real(path, mode, info);
}

SNDFILE* sf_open_virtual(SF_VIRTUAL_IO* io, int mode, SF_INFO* info, void* user) {
    KORVEL_OWN(libsndfile, sf_open_virtual);
    return real(io, mode, info, user);
}

int sf_error(SNDFILE* sound) {
    KORVEL_OWN(libsndfile, sf_error);
    return real(sound);
}

const char* sf_strerror(SNDFILE* sound) {
    KORVEL_OWN(libsndfile, sf_strerror);
    return real(sound);
}

int sf_command(SNDFILE* sound, int command, void* data, int datasize) {
    KORVEL_OWN(libsndfile, sf_command);
    return real(sound, command, data, datasize);
}

sf_count_t sf_readf_float(SNDFILE* sound, float* frames, sf_count_t count) {
    KORVEL_OWN(libsndfile, sf_readf_float);
    return real(sound, frames, count);
}

int sf_close(SNDFILE* sound) {
    KORVEL_OWN(libsndfile, sf_close);
    return real(sound);
}

int mpg123_init(void) {
    KORVEL_OWN(libmpg123, mpg123_init);
    return real();
}

mpg123_handle* mpg123_new(const char* decoder, int* error) {
    KORVEL_OWN(libmpg123, mpg123_new);
    return real(decoder, error);
}

void mpg123_delete(mpg123_handle* decoder) {
    KORVEL_OWN(libmpg123, mpg123_delete);
    real(decoder);
}

int mpg123_param(mpg123_handle* decoder, int type, long value, double fvalue) {
    KORVEL_OWN(libmpg123, mpg123_param);
    return real(decoder, type, value, fvalue);
}

int mpg123_format(mpg123_handle* decoder, long rate, int channels, int encodings) {
    KORVEL_OWN(libmpg123, mpg123_format);
    return real(decoder, rate, channels, encodings);
}

int mpg123_getformat(mpg123_handle* decoder, long* rate, int* channels, int* encoding) {
    KORVEL_OWN(libmpg123, mpg123_getformat);
    return real(decoder, rate, channels, encoding);
}

int mpg123_replace_reader_handle(mpg123_handle* decoder,
                                 mpg123_ssize_t (*read)(void*, void*, size_t),
                                 off_t (*seek)(void*, off_t, int), void (*cleanup)(void*)) {
    KORVEL_OWN(libmpg123, mpg123_replace_reader_handle);
    return real(decoder, read, seek, cleanup);
}

int mpg123_open_handle(mpg123_handle* decoder, void* handle) {
    KORVEL_OWN(libmpg123, mpg123_open_handle);
    return real(decoder, handle);
}

int mpg123_info(mpg123_handle* decoder, struct mpg123_frameinfo* info) {
    KORVEL_OWN(libmpg123, mpg123_info);
    return real(decoder, info);
}

off_t mpg123_length(mpg123_handle* decoder) {
    KORVEL_OWN(libmpg123, mpg123_length);
    return real(decoder);
}

int mpg123_read(mpg123_handle* decoder, void* out, size_t size, size_t* done) {
    KORVEL_OWN(libmpg123, mpg123_read);
    return real(decoder, out, size, done);
}

int mpg123_close(mpg123_handle* decoder) {
    KORVEL_OWN(libmpg123, mpg123_close);
    return real(decoder);
}

const char* mpg123_strerror(mpg123_handle* decoder) {
    KORVEL_OWN(libmpg123, mpg123_strerror);
    return real(decoder);
}

const char* mpg123_plain_strerror(int error) {
    KORVEL_OWN(libmpg123, mpg123_plain_strerror);
    return real(error);
}

soxr_io_spec_t soxr_io_spec(soxr_datatype_t in, soxr_datatype_t out) {
    KORVEL_OWN(libsoxr, soxr_io_spec);
    return real(in, out);
}

soxr_quality_spec_t soxr_quality_spec(unsigned long recipe, unsigned long flags) {
    KORVEL_OWN(libsoxr, soxr_quality_spec);
    return real(recipe, flags);
}

soxr_t soxr_create(double inrate, double outrate, unsigned channels, soxr_error_t* error,
                   const soxr_io_spec_t* io, const soxr_quality_spec_t* quality,
                   const soxr_runtime_spec_t* runtime) {
    KORVEL_OWN(libsoxr, soxr_create);
    return real(inrate, outrate, channels, error, io, quality, runtime);
}

soxr_error_t soxr_process(soxr_t resampler, soxr_in_t in, size_t inlength, size_t* indone,
                          soxr_out_t out, size_t outlength, size_t* outdone) {
    KORVEL_OWN(libsoxr, soxr_process);
    return real(resampler, in, inlength, indone, out, outlength, outdone);
}

void soxr_delete(soxr_t resampler) {
    KORVEL_OWN(libsoxr, soxr_delete);
    real(resampler);
}

} // extern "C"
