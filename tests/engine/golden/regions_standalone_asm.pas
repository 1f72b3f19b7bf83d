unit RegionsStandaloneAsm;

interface

implementation

{$ifdef FPC}
procedure A;
  nostackframe; assembler; asm
{$else}
procedure A;
asm
        .noframe
{$endif FPC}
        mov eax, 1
end;

{$ifdef FPC}
procedure B;
asm
    push ebx
{$else}
procedure B;
  assembler; asm
      .noframe
    push ebx
{$endif FPC}
    pop ebx
end;

procedure C;
begin
end;

end.
