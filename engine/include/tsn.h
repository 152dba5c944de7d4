/* tsn.h -- interface of the Tessaline engine library, version 1.0

  The engine turns private text into lines of plain printable characters that
  survive ordinary e-mail, and turns such lines back into the text, under a
  symmetric key of 64 bytes. Encryption is two steps. eb enciphers the
  plaintext: it cuts it into blocks of 6,152 to 10,232 bytes (the last may be
  shorter), compresses each block (LZW with fixed 10-, 11- or 12-bit codes)
  when that pays, masks, XORs and shuffles it with a key stream drawn from two
  keyed byte generators, hides the block's length at key-dependent places in a
  header of 256 to 383 random bytes, and follows the first block with the MD5
  digest of the whole plaintext. cob then writes the ciphertext as lines of up
  to 60 symbols (letters, digits, "." and "!") in an order shuffled by the
  key, each line ended by CR LF. Decryption reverses both steps (dcob, then
  db), and db checks the digest, so a wrong key or damaged text is reported
  rather than returned as text. The same key, salt and plaintext always give
  the same characters, bit for bit: all random filler comes from a small
  generator seeded from the key and the salt.

  Calling sequences. Call alb once before any eb or db, and dalb at the end.
  To encrypt n plaintext bytes:

      oi(key, 1, n);                      load the key, salt = n
      c = eb(plain, n, cipher, capacity); encipher
      t = cob(cipher, c, text, capacity); write the printable lines

  with no oi between eb and cob: cob uses the key's symbol order and goes on
  with the filler generator where eb left it. To decrypt t characters:

      oi(key, 0, 0);                      load the key for the symbol order
      c = dcob(text, t, cipher, capacity); read the printable lines
      oi(key, 1, c);                      load the key again
      n = db(cipher, c, plain, capacity); decipher and check the digest

  eb and db each need their own oi just before them: both erase the key from
  the engine whenever they return, and both draw on the generator states that
  oi sets. A key counts as loaded from an oi until the next eb or db returns
  (or dalb); eb and db without a loaded key fail with TSN_NO_KEY rather than
  work under no key. cob, dcob and cci need only the symbol order and the
  filler generator, which stay until the next oi. mt and cci may be called at
  any time.

  Thread safety. The engine is not reentrant. It holds exactly one key, one
  set of work buffers and one set of generator states, in module-level
  storage without handles or locks, and a sequence above depends on the
  state that its previous call left. Use it from one thread only, and never
  interleave two sequences. The filler generator used by eb, cob and mt is
  kept per thread.

  Buffers. The engine keeps no pointer beyond a call: the caller owns every
  buffer that crosses, passes its usable length where an argument asks for
  a capacity, and reads results back from it. Lengths are unsigned byte
  counts; the engine works on bytes only (text crosses as single-byte
  characters). No export other than alb obtains memory.

  NULL pointers. A NULL pointer stands for an empty buffer: a source may be
  NULL when its length is 0, and a destination when its capacity is 0 (and,
  for dcob, whose capacity 0 means "trusted", only when there is nothing to
  decode). Any other NULL is refused with TSN_NULL_POINTER before anything
  is read or written; each export below says what it does with NULL and with
  zero lengths.

  Results. Every result is a 32-bit signed number (dalb and oi give none).
  Negative values are errors; the codes of each export are listed below it,
  each with the name this header gives it (TSN_EB_..., TSN_DB_..., and so
  on; TSN_NO_KEY and TSN_NULL_POINTER are shared), and the sizes that the
  buffer rules mention are named here too (TSN_KEY_SIZE, TSN_MAX_BLOCK_BODY,
  ...). Callers should use the names. No export writes a message or a log,
  or raises an exception; a byte count is never above INT32_MAX.

  Platforms. On 32-bit Windows the exports use the stdcall convention and
  carry the decorated names _alb@0, _dalb@0, _oi@12, _eb@16, _db@16,
  _cob@16, _dcob@16, _cci@4 and _mt@8; elsewhere they are plain C names.
*/
#ifndef TSN_H
#define TSN_H

#include <stdint.h>

#if defined(_WIN32)
#  define TSN_CALL __stdcall
#  define TSN_API
#elif defined(TSN_BUILDING_LIBRARY)
#  define TSN_CALL
#  define TSN_API __attribute__((visibility("default")))
#else
#  define TSN_CALL
#  define TSN_API
#endif

/* The version of this interface (the application has a version of its own).
   The message format has never changed: any version reads what any other
   wrote. */
#define TSN_ENGINE_VERSION "1.0"
#define TSN_ENGINE_VERSION_MAJOR 1
#define TSN_ENGINE_VERSION_MINOR 0

/* Sizes. */
#define TSN_KEY_SIZE 64              /* key bytes that oi reads */
#define TSN_MAX_BLOCK_BODY 10232     /* plaintext bytes a block holds at most */
#define TSN_MIN_BLOCK_CIPHERTEXT 257 /* ciphertext bytes a block takes at least */
#define TSN_CODEC_SOURCE_RESERVE 5   /* room cob needs behind its source data */
#define TSN_MT_BUFFER_SIZE 1024      /* destination to pass to mt */
#define TSN_MT_MAX_LENGTH 410        /* longest text mt writes, without the NUL */

/* Shared by several exports; no export uses either value for anything else. */
#define TSN_NO_KEY (-10)       /* eb, db: no key loaded since the last eb, db or dalb */
#define TSN_NULL_POINTER (-11) /* eb, db, cob, dcob, mt: a NULL buffer that was to be used */

/* alb. */
#define TSN_STORAGE_READY 1
#define TSN_STORAGE_UNAVAILABLE 0

/* eb. */
#define TSN_EB_HEADER_TOO_SMALL (-1) /* also: no work storage */
#define TSN_EB_BODY_TOO_SMALL (-2)
#define TSN_EB_DIGEST_TOO_SMALL (-3)

/* db. The bad-block results run from TSN_DB_BAD_BLOCKS(1) = -21 to
   TSN_DB_BAD_BLOCKS(TSN_DB_MAX_BAD_BLOCKS) = -29. */
#define TSN_DB_INPUT_TRUNCATED (-6)  /* also: no work storage */
#define TSN_DB_TOO_SMALL (-7)
#define TSN_DB_BAD_LENGTH (-8)
#define TSN_DB_BAD_DIGEST (-9)
#define TSN_DB_BAD_BLOCK_BASE (-20)
#define TSN_DB_MAX_BAD_BLOCKS 9
#define TSN_DB_BAD_BLOCKS(n) (TSN_DB_BAD_BLOCK_BASE - (n))

/* cob and dcob. */
#define TSN_COB_TOO_SMALL (-1)
#define TSN_DCOB_NOTHING 0
#define TSN_DCOB_TOO_SMALL (-1)

/* cci. */
#define TSN_CCI_NOT_A_SYMBOL (-1)
#define TSN_CCI_NO_ORDER (-2)

#ifdef __cplusplus
extern "C" {
#endif

TSN_API int32_t TSN_CALL alb(void);
/*
     Obtains the engine's work storage: three work buffers of 30,720 bytes
   and the compressor's tables, all filled with zeros. Call it once before
   the first eb or db; the storage then serves every message until dalb.
   Calling alb again while the storage exists replaces it with fresh,
   zero-filled storage.

     Returns 1 (TSN_STORAGE_READY) when the storage is ready, 0
   (TSN_STORAGE_UNAVAILABLE) when it could not be obtained; in
   that case nothing is kept, and eb and db must not be called.
*/

TSN_API void TSN_CALL dalb(void);
/*
     Overwrites the work storage with zeros and releases it, then erases
   everything else the engine holds about the last key: the key, its
   digest, the symbol order, the generator states, and the filler generator
   of the calling thread (which starts again as it does in a new thread).
   Without storage (no alb, a failed alb, or a second dalb) it releases
   nothing but still erases. After dalb, eb and db need a new alb, and cci
   has no symbol order until the next oi. There is no result.
*/

TSN_API void TSN_CALL oi(const unsigned char *key, int32_t spare, int32_t salt);
/*
     Loads a key, replacing the previous one. Exactly 64 bytes are read from
   key; the application passes its 64-character extended key as single-byte
   characters. spare is not used. A NULL key loads nothing: the key held
   before is erased, as eb and db erase it, so that eb and db fail with
   TSN_NO_KEY until the next oi with a key; the symbol order and the
   generators are left as they were. oi digests the key with MD5, seeds the two
   keyed generators from the digest and warms them up, and builds the key's
   symbol order for cob, dcob and cci. When salt is not 0 it also seeds the
   filler generator from the key and the salt, and the seeding takes one
   value from each keyed generator: db then needs an oi whose salt is not 0
   too, as eb had (any such salt, since db draws no filler); after a salt of 0
   db fails. When salt is 0 the filler generator keeps its state. Encryption
   passes the plaintext length as the salt, so the filler is a fixed function
   of key and text.

     oi does not need alb. There is no result.
*/

TSN_API int32_t TSN_CALL eb(unsigned char *source, uint32_t length, unsigned char *destination, uint32_t capacity);
/*
     Enciphers the length bytes at source into destination, which holds
   capacity bytes. The source is only read. Needs a successful alb and its
   own oi just before it; it erases the key whenever it returns, so a second
   eb after one oi fails with TSN_NO_KEY. source may be NULL when length is
   0, destination when capacity is 0.

     A destination of one and a half times length, and at least 9,000 bytes,
   is always enough: every block but the last holds at least 6,152 bytes,
   each block grows by at most 385 bytes (header and compressor reserve), and
   the digest adds 16 bytes once.

     Returns the number of ciphertext bytes written (0 when length is 0 and
   the storage exists), or
     -1  TSN_EB_HEADER_TOO_SMALL: a block header did not fit in the
         destination, or there is no work storage (alb not called, failed,
         or undone by dalb);
     -2  TSN_EB_BODY_TOO_SMALL: a block body did not fit;
     -3  TSN_EB_DIGEST_TOO_SMALL: the plaintext digest did not fit;
    -10  TSN_NO_KEY: no key is loaded (no oi since the last eb, db or dalb,
         or an oi with a NULL key); nothing is written;
    -11  TSN_NULL_POINTER: source is NULL and length is not 0, or
         destination is NULL and capacity is not 0; nothing is written.
   The pointers are checked first, then the storage, then the key.
   Writing is clipped at capacity: on -1, -2 or -3 what fitted stays
   written and is not a valid ciphertext.
*/

TSN_API int32_t TSN_CALL db(unsigned char *source, uint32_t length, unsigned char *destination, uint32_t capacity);
/*
     Deciphers the length ciphertext bytes at source into destination, which
   holds capacity bytes, and checks the result against the digest that the
   ciphertext carries. The source is only read. Needs a successful alb and
   its own oi just before it; it erases the key whenever it returns, so a
   second db after one oi fails with TSN_NO_KEY. source may be NULL when
   length is 0 (the result is then -9), destination when capacity is 0.

     Every block of a genuine message deciphers to at most 10,232 bytes and
   takes at least 257 source bytes, so 40 times length always holds its
   plaintext; a smaller destination is fine when the plaintext is known to
   fit. The bad-block output described below is clipped without an error.

     Returns the number of plaintext bytes written, or
     -6  TSN_DB_INPUT_TRUNCATED: the input ended inside a block header or block body, or fewer than
         16 bytes were left for the stored digest after block 0; also when
         there is no work storage;
     -7  TSN_DB_TOO_SMALL: a deciphered block did not fit in the
         destination;
     -8  TSN_DB_BAD_LENGTH: a block length of 0 or above 10,234 was found (as a rule, the key is
         wrong or the header damaged);
     -9  TSN_DB_BAD_DIGEST: all blocks were deciphered, but the MD5 digest of the output differs
         from the stored one (wrong key or damaged text); also for an empty
         source, which holds no digest to match;
     -21 to -29  TSN_DB_BAD_BLOCKS(n), -20 minus the number n of bad blocks
         (1 to 9): blocks whose
         body could not be decompressed. Their neighbours are still
         deciphered, and each bad block is written fenced by the lines
         "!!! START OF BAD BLOCK #n !!!" and "!!! END OF BAD BLOCK #n !!!"
         (n counting from 1, each line with two LF bytes before and after),
         so the readable parts remain visible. Reading stops at the ninth;
    -10  TSN_NO_KEY: no key is loaded (as for eb); nothing is written;
    -11  TSN_NULL_POINTER: source is NULL and length is not 0, or
         destination is NULL and capacity is not 0; nothing is written.
   The pointers are checked first, then the storage, then the key.
   Writing is clipped at capacity; after an error the destination holds what
   was written up to it.
*/

TSN_API int32_t TSN_CALL cob(unsigned char *source, uint32_t length, unsigned char *destination, uint32_t capacity);
/*
     Writes the length bytes at source as printable lines into destination,
   which holds capacity bytes. Every three bytes become four symbols from the
   key's 64-symbol order; random fill completes the last group and a
   three-byte trailer records the fill. Each line but the last carries 44,
   48, 52 or 56 symbols, chosen at random, the last one 8 to 60; every line,
   the last included, ends with CR LF, and nothing else is written (no
   terminating NUL). Uses the key of the last oi (an all-zero digest before
   any) and continues the filler generator, so after the same oi the same
   bytes give the same characters.

     The source is working storage: the fill and the trailer are written
   into it right behind the data, so it must have room for length + 5
   bytes. A destination of 3 * length / 2 + 10 bytes is always enough, and
   one and a half times length alone is enough from 74 bytes on (any
   ciphertext from eb is longer). source may be NULL when length is 0,
   destination when capacity is 0 (then any length but 0 gives -1).

     Returns the number of characters written (symbols and CR LF pairs), 0
   when length is 0 (nothing is written), or
     -1  TSN_COB_TOO_SMALL: the next line and its CR LF would pass capacity;
         the lines before it stay written;
    -11  TSN_NULL_POINTER: source is NULL and length is not 0, or
         destination is NULL and capacity is not 0; nothing is read or
         written, and no filler is drawn.
*/

TSN_API int32_t TSN_CALL dcob(unsigned char *source, uint32_t length, unsigned char *destination, uint32_t capacity);
/*
     Turns the printable lines in the length bytes at source back into bytes
   in destination, with the key of the last oi (the same key that cob used).
   CR and LF bytes are skipped wherever they are, so re-wrapped lines decode
   the same; the symbols are taken in whole groups of four and a trailing
   partial group is ignored. Characters that are not symbols are not
   reported: they decode to wrong bytes, which db's digest check finds. The
   source is working storage and is left changed (line breaks removed,
   symbols replaced by their values); nothing before source or beyond length
   bytes is read.

     capacity 0 means the destination is trusted to hold three bytes for
   every four symbols. Any other capacity is the destination's size, and is
   never written past. source may be NULL when length is 0; destination may
   be NULL only when length is 0, whatever the capacity (a length of 0
   gives 0).

     Returns the number of data bytes decoded, which is the length that cob
   was given (the fill and the trailer are written to the destination too,
   behind them), or
      0  TSN_DCOB_NOTHING: there is no whole group of four symbols, or the trailer records a
         fill count other than 0, 1 or 2: cob never writes that, so the text
         was not made with this key or is damaged. A result is never
         more than the bytes written less 3;
     -1  TSN_DCOB_TOO_SMALL: capacity is not 0 and the decoded bytes would
         not fit; nothing is written;
    -11  TSN_NULL_POINTER: length is not 0 and source or destination is
         NULL; nothing is read or written.
*/

TSN_API int32_t TSN_CALL cci(int32_t ch);
/*
     Looks up the character whose code is the low byte of ch in the current
   symbol order. Returns its position 0 to 63, or
     -1  TSN_CCI_NOT_A_SYMBOL: it is not one of the 64 symbols (the NUL
         character, CR and LF included);
     -2  TSN_CCI_NO_ORDER: no symbol order exists: no oi, cob or dcob has been
         called since the start or since dalb.
*/

TSN_API int32_t TSN_CALL mt(int32_t seed, char *destination);
/*
     Writes three nonsense English sentences, chosen from fixed word tables
   by the filler generator seeded with seed, into destination: three lines,
   each ended by CR LF, followed by a NUL byte. The same seed always gives
   the same text, of 112 to 410 (TSN_MT_MAX_LENGTH) characters; pass a
   destination of 1,024 bytes (TSN_MT_BUFFER_SIZE). Useful as test text to encrypt, or as e-mail text around a
   message. The filler generator is left seeded and 21 draws on; the next
   oi with a salt seeds it again. Needs neither alb nor oi.

     Returns the length of the text, without the NUL, or
    -11  TSN_NULL_POINTER: destination is NULL; nothing is drawn.
*/

#ifdef __cplusplus
}
#endif

#endif /* TSN_H */
