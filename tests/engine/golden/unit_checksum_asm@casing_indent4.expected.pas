UNIT Checksums;

INTERFACE

FUNCTION Adler32(CONST Data; Size: Integer): Cardinal;
FUNCTION Swap32(Value: Cardinal): Cardinal;

IMPLEMENTATION

CONST
    CModAdler = 65521;

FUNCTION Adler32(CONST Data; Size: Integer): Cardinal;
VAR
    P: PByte;
    A, B: Cardinal;
    I: Integer;
BEGIN
    A := 1;
    B := 0;
    P := @Data;
    FOR I := 1 TO Size DO
      BEGIN
          A := (A + P^) MOD CModAdler;
          B := (B + A) MOD CModAdler;
          Inc(P);
      END;
    Result := (B SHL 16) OR A;
END;

{$IFDEF CPUX86}
FUNCTION Swap32(Value: Cardinal): Cardinal; assembler;
ASM
        TEST    EAX, EAX        // zero stays zero
        JZ      @@done
    bswap eax
@@done:

        // the result is in EAX already
END;
{$ELSE}
FUNCTION Swap32(Value: Cardinal): Cardinal;
BEGIN
    Result := (Value SHR 24) OR ((Value SHR 8) AND $FF00) OR
      ((Value SHL 8) AND $FF0000) OR (Value SHL 24);
END;
{$ENDIF}

PROCEDURE Pause;
BEGIN
    IF IsMultiThread THEN
      ASM pause END;
    Sleep(0);
END;

END.
