unit RegionsSharedAsmHeading;

interface

function Crc(c: Cardinal): Cardinal;

function Crc2(c: Cardinal): Cardinal;

procedure After;

implementation

function Crc(c: Cardinal): Cardinal;
{$IFDEF FPC}nostackframe; assembler; asm {$else} asm .noframe {$endif FPC}
  mov eax, 2
end;

function Crc2(c: Cardinal): Cardinal;
{$IFDEF FPC}nostackframe; assembler; asm {$else} asm .noframe {$endif FPC}
        mov     eax, ecx
          ret
end;

function Crc3(c: Cardinal): Cardinal; {$IFDEF FPC}nostackframe; assembler; asm {$else} asm .noframe {$endif FPC}
    xor eax, eax
end;

function Crc4(c: Cardinal): Cardinal; {$IFDEF FPC}nostackframe; assembler;
asm {$else}
asm
      .noframe
{$endif FPC}
      mov eax, 2
end;

procedure After;
begin
  Crc(1);
end;

end.
