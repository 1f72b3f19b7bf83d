library L;
function ext(A: Integer): Integer; STDCALL; EXTERNAL 'lib.dll';
procedure MYPROC; ASSEMBLER;
asm
  jne @@done //x
@@done:
end;
exports myProc, ext;
begin
end.
