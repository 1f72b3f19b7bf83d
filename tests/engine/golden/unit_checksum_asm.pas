unit Checksums;

interface

function Adler32(const Data; Size: Integer): Cardinal;
function Swap32(Value: Cardinal): Cardinal;

implementation

const
  CModAdler = 65521;

function Adler32(const Data; Size: Integer): Cardinal;
var
  P: PByte;
  A, B: Cardinal;
  I: Integer;
begin
A := 1;
B := 0;
P := @Data;
for I := 1 to Size do
begin
A := (A + P^) mod CModAdler;
B := (B + A) mod CModAdler;
Inc(P);
end;
Result := (B shl 16) or A;
end;

{$IFDEF CPUX86}
function Swap32(Value: Cardinal): Cardinal; assembler;
asm
        TEST    EAX, EAX        // zero stays zero
        JZ      @@done
    bswap eax
@@done:

        // the result is in EAX already
end;
{$ELSE}
function Swap32(Value: Cardinal): Cardinal;
begin
Result := (Value shr 24) or ((Value shr 8) and $ff00) or
((Value shl 8) and $ff0000) or (Value shl 24);
end;
{$ENDIF}

procedure Pause;
begin
if IsMultiThread then
asm pause end;
Sleep(0);
end;

end.
