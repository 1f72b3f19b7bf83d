library L;
function ext(A: Integer): Integer; stdcall; external 'lib.dll';
procedure MyProc; assembler;
asm
  jne @@done //x
@@done:
end;
exports myProc, ext;
begin
end.
